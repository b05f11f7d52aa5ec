/*
 * Keeps a fixed row of characters in order of use and converts it to and from one hexadecimal
 * text.
 */
#include "editor/charmap/TUsedChars.h"

#include "core/numbers/NumberParsing.h"

namespace {

constexpr char32_t Space = 0x20;
constexpr qsizetype LongestOldForm = 239;

}  // namespace

void TUsedChars::Add(char32_t c)
{
    // Starting from the last slot lets a new character and one already last take the same path.
    int32_t found = Size - 1;
    for (int32_t i = 0; i < Size - 1; ++i)
        if (FChars[size_t(i)] == c) {
            found = i;
            break;
        }
    for (int32_t i = found; i > 0; --i)
        FChars[size_t(i)] = FChars[size_t(i - 1)];
    FChars[0] = c;
}

void TUsedChars::FromSetting(const QByteArray& s)
{
    // Thirty entries make 120 characters at 4 digits and 240 at 8, so the length alone tells the
    // forms apart.
    const qsizetype digits = s.size() > LongestOldForm ? 8 : 4;
    for (int32_t i = 0; i < Size; ++i) {
        const qsizetype at = i * digits;
        const int32_t value = at < s.size() ? HexToIntA(s.mid(at, digits)) : -1;
        FChars[size_t(i)] = value < int32_t(Space) ? Space : char32_t(value);
    }
}

QByteArray TUsedChars::ToSetting() const
{
    QByteArray out;
    for (char32_t c : FChars)
        out += IntToHexLA(int32_t(c), 8);
    return out;
}
