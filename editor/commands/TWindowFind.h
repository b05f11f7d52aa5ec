#pragma once

#include <cstdint>

class TDChild;
class TFindReplData;

// One find step of a document window with the find data: from the caret,
// or from the start (the end when searching backwards) of its part. From
// the caret a selection left by the previous find is entered by one
// character, so that the next step does not find it again but may find an
// overlapping occurrence; a regular expression goes on at its end, and
// after an empty find (Found without a selection) not with an empty match
// at the caret. A hit is selected and sets the data's Found flag.
// SearchUntil limits a search from the caret (-1 none); without
// EmptyAtStart a regular expression passes over an empty match where the
// search starts, as after replacing an empty find. The result: above 0
// found, 0 nothing. A regular expression that runs into a match limit
// throws ERegExTooComplex.
int32_t FindInWindow(TDChild& W, TFindReplData& data, bool FromCaret, int32_t SearchUntil = -1,
                     bool EmptyAtStart = true);
