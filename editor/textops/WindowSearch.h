#pragma once

#include <cstdint>

class TDChild;

// The searches of a document window with the program's find data.
namespace WindowSearch {

constexpr int32_t FindAgain = 41052;
constexpr int32_t FindMissingGlyph = 41318;

// One find step from the caret up to the search limit (SearchUntil); a
// hit is selected, the data's Found flag set and the find window
// refreshed. Above 0 found, 0 nothing, below 0 stopped with Esc. Without
// EmptyAtCaret an empty match where the step starts is passed over (the
// step after replacing an empty find). A regular expression that runs into
// a match limit throws ERegExTooComplex.
int32_t FindFormat(TDChild& W, bool EmptyAtCaret = true);

// Tells the user that a regular expression stopped at a match limit: the
// search did not finish, which is not "not found".
void ShowTooComplex();

// "Find again" (FindAgain): one find step from the caret (FromCursor) or
// from the part's start. When a search limit stopped it, the user is asked
// once whether to go on to the end; a hit in a window that is not the
// active one brings that window up without taking the focus from a find
// window. Other search types are not a document window's own: 0. A
// regular expression that runs into a match limit is told (ShowTooComplex)
// and gives -1, as a stopped search.
int32_t Search(TDChild& W, int32_t SrchType, bool FromCursor);

}  // namespace WindowSearch
