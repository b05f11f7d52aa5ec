#pragma once

#include "document/text/markup/TTextAnswers.h"

#include <cstdint>

// The last font span tags before a position of a text, found from the last
// answer for that text: laying out a text asks at the start of each
// stretch it lays out (and at the end of the paragraph before), and in a
// text without spans each search back read the text to its start. One for
// the program: texts are read on the main thread only.
class TFontSpanCache {
public:
    // The last opening "{F" and closing "\F}" that end before A in text
    // (-1: none), as TFile::SearchBack(A - 1, ...) finds them.
    void LastTags(TFile& text, int32_t A, int32_t& opening, int32_t& closing);

    static TFontSpanCache& Current();

private:
    struct TTags {
        int32_t A = -1;
        int32_t Opening = -1;
        int32_t Closing = -1;
    };
    TTextAnswers<TTags, 8> FTags;
};
