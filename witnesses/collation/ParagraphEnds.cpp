/*
 * Tells a paragraph's end by the character at Wort2Pos2 of a word: line feed or carriage return.
 */
#include "witnesses/collation/ParagraphEnds.h"

#include "document/text/maintext/TTxtFile.h"

#include <algorithm>

bool EndsParagraph(TTxtFile& text, int32_t w)
{
    if (w < 0)
        return false;
    const uint8_t delimiter = text.GetChar(text.Wort2Pos2(w));
    return delimiter == '\n' || delimiter == '\r';
}

int32_t FirstParagraphEnd(TTxtFile& text, int32_t w1, int32_t w2)
{
    // A negative w1 starts at word 0.
    for (int32_t w = std::max(w1, 0); w < w2; ++w)
        if (EndsParagraph(text, w))
            return w;
    return -1;
}
