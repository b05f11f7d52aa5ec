#pragma once

#include "document/text/markup/TTextAnswers.h"

#include <cstdint>

// The last paragraph end found in a text, with the first position it was
// asked for: every position from there to the end has the same answer, as
// the walk from any of them meets the same bytes with the same open areas.
// Laying out a long paragraph line by line asks for its end once per line,
// and each answer walks the rest of the paragraph; this keeps one answer
// per text (of a few) until the text changes or goes; a position before it
// walks only up to where the kept answer holds. One for the program: texts
// are read on the main thread only.
class TParagraphEndCache {
public:
    // The end for A in text, or -1 when not known.
    int32_t Find(TFile& text, int32_t A);
    // For A before the first position the kept end was asked for: that end,
    // with the position in from; -1 otherwise. A walk from A that reaches
    // from without meeting a paragraph end has that answer too.
    int32_t After(TFile& text, int32_t A, int32_t& from);
    // end was found for A in text as it is now.
    void Keep(TFile& text, int32_t A, int32_t end);

    static TParagraphEndCache& Current();

private:
    struct TEnd {
        int32_t From = 0;
        int32_t End = -1;
    };
    TTextAnswers<TEnd, 8> FEnds;
};
