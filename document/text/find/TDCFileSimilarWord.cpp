/*
 * Walks the text from A to B, gathers its characters into words and stops at the first one that
 * SimilarDistance accepts against Txt. Found then holds where that word starts, or stays -1;
 * WordEnd is the position behind the last character gathered, whether or not a word matched.
 */
#include "core/text/StringRoutines.h"
#include "document/text/part/TDCFile.h"
#include "document/text/markup/TDCFileDispatcher.h"

namespace {

// The character an escape stands for.
char32_t EscapedChar(char32_t C)
{
    switch (C) {
    case '/': return '\\';
    case '[': return '{';
    case ']': return '}';
    default: return C;
    }
}

// Only the first UTF-16 unit is tested, so a character above U+FFFF never ends a word.
bool EndsWord(char32_t C)
{
    const QString s = QString::fromUcs4(&C, 1);
    return s.isEmpty() || s.at(0).isSpace() || s.at(0).isPunct() || C == 29;
}

}  // namespace

void TDCFile::FindSimilarWord(int32_t A, int32_t B, int32_t& WordEnd, int32_t& Found, const QString& Txt)
{
    Found = -1;
    WordEnd = A;
    if (A < 1 || B < A)
        return;
    TDCFileDispatcher walker(*this);
    QString word;
    int32_t start = -1;
    // A word is judged when something ends it; true when it matched.
    auto close = [&]() {
        if (word.isEmpty())
            return false;
        const bool similar = SimilarDistance(word, Txt) >= 0;
        if (similar)
            Found = start;
        word.clear();
        return similar;
    };
    auto onChar = [&](char32_t C, int32_t first, int32_t last) {
        if (EndsWord(C)) {
            if (close())
                walker.Stop();
            return;
        }
        if (word.isEmpty())
            start = first;
        word += QString::fromUcs4(&C, 1);
        WordEnd = last + 1;
    };
    walker.OnChar = onChar;
    walker.OnExtChar = [&](char32_t C, int32_t first, int32_t last) { onChar(EscapedChar(C), first, last); };
    walker.OnParagraph = [&](int32_t, int32_t) {
        if (close())
            walker.Stop();
    };
    walker.SetA(A);
    walker.RunUntil(B);
    // A word that runs up to B has nothing behind it to end it, so it is judged here.
    if (Found < 0)
        close();
}
