#pragma once

#include <QString>
#include <cstdint>

class TDCFile;

// The context of a keyword in a KWIC index: N characters of a part from a
// position, going left or right with the part's character steps. Hidden
// text, margin text and command areas give nothing, codes 0 and 29
// nothing, other control codes a blank; a non-spacing mark does not count.
// With EntireWords one character more is taken and the broken word at the
// far end is dropped. Blanks fill the text up to N counted characters, in
// front of a left context and behind a right one.
class TIndexKwicContext {
public:
    static QString Left(TDCFile& F, int32_t Pos, int32_t N, bool EntireWords);
    static QString Right(TDCFile& F, int32_t Pos, int32_t N, bool EntireWords);
    // Pos moved over the word delimiters (blank, CR, LF, TAB, 29) it stands on.
    static int32_t SkipDelimiters(TDCFile& F, int32_t Pos);
    // The position after the word that starts at Pos.
    static int32_t WordEnd(TDCFile& F, int32_t Pos);

private:
    // The character at Pos as the context shows it: -1 nothing, else the
    // code point (control codes already blanks).
    static int32_t Shown(TDCFile& F, int32_t Pos);
    static QString Finish(QString Text, int32_t Count, int32_t N, bool Reached, bool EntireWords, bool Left);
};
