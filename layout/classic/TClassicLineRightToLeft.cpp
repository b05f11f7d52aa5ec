// Right-to-left glyph choice while the line is read: Hebrew points folded
// into their letters, holam and Arabic pairs joined, mirrored characters
// in right-to-left fonts.
#include "layout/classic/TClassicLine.h"

#include "layout/classic/RightToLeftGlyphs.h"

using namespace RightToLeftGlyphs;

char32_t TClassicLine::ChooseRightToLeftGlyph(char32_t c, int32_t& last)
{
    if (IsHebrewLetter(c))
        c = ComposeHebrewAhead(c, last);
    if (IsHebrewOrArabic(c))
        c = ReplacePairAhead(c);
    if (FSchrift.SchriftIsRTL() && IsMirrored(c))
        c = MirrorChar(c);
    return c;
}

// The character at p when it is one of the text; markup, escapes, control
// bytes and inserted text stop the look-ahead.
bool TClassicLine::PeekChar(int32_t p, char32_t& c, int32_t& length)
{
    if (!FR->Pending.isEmpty() || p > PartEnd())
        return false;
    const uint8_t b = Byte(p);
    if (b < ' ' || b == '{' || b == '\\' || b == '^')
        return false;
    const TUtf8Char d = DecodeAt(p);
    c = d.Cp;
    length = d.Length;
    return true;
}

// A form that stands for other characters than the letter and its point
// (a private-use form no installed font has, alef with mapiq for alef with
// hiriq) would print a blank or read back as another letter: only forms
// canonically the same are taken.
bool TClassicLine::StandsForSame(char32_t letter, char32_t point, char32_t form)
{
    const auto decomposed = [](const QString& s) { return s.normalized(QString::NormalizationForm_D); };
    return decomposed(QString::fromUcs4(&form, 1)) ==
           decomposed(QString::fromUcs4(&letter, 1) + QString::fromUcs4(&point, 1));
}

// Points that compose with the letter are read with it; the letter takes
// the position of the last point, and each folded point leaves a marker at
// the byte before it for the caret.
char32_t TClassicLine::ComposeHebrewAhead(char32_t c, int32_t& last)
{
    char32_t point = 0;
    int32_t length = 0;
    while (PeekChar(FR->Pos, point, length)) {
        const std::optional<char32_t> composed = ComposeHebrew(c, point);
        if (!composed || !StandsForSame(c, point, *composed))
            break;
        if (FCaretWanted)
            AddElement(ElementCode::FoldedPoint, FR->Pos - 1, 0);
        c = *composed;
        FR->Pos += length;
        last = FR->Pos - 1;
    }
    return c;
}

// The next character, past any marks, may pair with this one: this one
// changes now, the other when the reading reaches it.
char32_t TClassicLine::ReplacePairAhead(char32_t c)
{
    int32_t p = FR->Pos;
    char32_t next = 0;
    int32_t length = 0;
    while (PeekChar(p, next, length)) {
        if (const auto pair = ReplacePointPair(c, next)) {
            if (pair->second != next)
                FR->Replaced = TReplacement{p + length - 1, pair->second};
            return pair->first;
        }
        if (!IsMark(next))
            break;
        p += length;
    }
    return c;
}
