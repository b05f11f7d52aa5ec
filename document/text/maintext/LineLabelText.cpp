/*
 * Compares and cuts line labels byte by byte, so that a range can be written with a shortened
 * second label. BisWoGleich walks the common beginning of two labels and uses
 * HasZeilenNrTrennerBefore to find places where a cut is allowed; ApplyMinDigits shortens plain
 * numbers by count of digits instead. Positions are byte offsets into UTF-8, and nothing is kept
 * between calls.
 */
#include "document/text/maintext/LineLabelText.h"

#include <QList>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint8_t LineNrSeparator = 0x1D;

uint8_t ByteAt(const QByteArray& s, int32_t i)
{
    // Reading 0 outside the text lets callers look past either end, and a shorter label simply
    // stops matching there.
    return i >= 0 && i < s.size() ? uint8_t(s[i]) : 0;
}

bool IsDecimalDigit(uint8_t b)
{
    return b >= '0' && b <= '9';
}

bool IsSeparatorByte(uint8_t b)
{
    return b == '\t' || b == '\r' || b == LineNrSeparator || b == ' ' || b == ',' || b == ':' || b == ';' ||
           b == '-' || b == '/';
}

// The code point of the UTF-8 character whose last byte is at i.
char32_t CharEndingAt(const QByteArray& s, int32_t i)
{
    int32_t start = i;
    while (start > 0 && (ByteAt(s, start) & 0xC0) == 0x80)
        --start;
    const QString text = QString::fromUtf8(s.constData() + start, i - start + 1);
    return text.isEmpty() ? 0 : text.toUcs4().value(0, 0);
}

}  // namespace

namespace LineLabelText {

bool HasZeilenNrTrennerBefore(const QByteArray& ZN, int32_t i, const QString& beistrich)
{
    if (i < 1 || ByteAt(ZN, i) == 0)
        return false;
    const uint8_t before = ByteAt(ZN, i - 1);
    if (IsSeparatorByte(before))
        return true;
    if (i > 1 && ByteAt(ZN, i - 2) == '^' && (before == '_' || before == '.' || before == '+' || before == '*'))
        return true;
    const char32_t c = CharEndingAt(ZN, i - 1);
    // The range is needed beside isSpace below, which does not count U+200B as a space.
    if ((c >= 0x2002 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200B))
        return true;
    if (beistrich.toUcs4().contains(c))
        return true;
    return QChar::isSpace(c);
}

// Identical texts: the common part would run past both ends; the callers
// need B's last component written out, so with AllesAusgeben the result
// falls back to the last separator of B (or 0).
int32_t BisWoGleich(const QByteArray& A, const QByteArray& B, bool AllesAusgeben, const QString& beistrich)
{
    const bool lineNrMode = A.contains(char(LineNrSeparator));
    const int32_t longer = int32_t(std::max(A.size(), B.size()));
    int32_t i = 0;
    int32_t R = 0;
    int32_t lastSeparator = 0;
    // For "12,3" and "12,5" the cut moves to 2 before the comma and to 3 after it, leaving "5";
    // "123" and "125" share no boundary and give 0.
    while (i < longer && ByteAt(A, i) == ByteAt(B, i)) {
        ++i;
        if (lineNrMode) {
            if (ByteAt(B, i - 1) == LineNrSeparator)
                R = lastSeparator = i;
        } else if (HasZeilenNrTrennerBefore(B, i, beistrich)) {
            // Digits next to other characters form a boundary only if A goes on the same way: "12"
            // and "12a" give 0, so "12a" is written in full.
            R = lastSeparator = i;
        } else if (IsDecimalDigit(ByteAt(B, i - 1)) != IsDecimalDigit(ByteAt(B, i)) && ByteAt(A, i) == ByteAt(B, i)) {
            R = i;
        }
    }
    if (i == longer && AllesAusgeben)
        R = lastSeparator;
    R = std::min(R, int32_t(B.size()));
    // A caret stays with the character it introduces.
    return R > 0 && ByteAt(A, R - 1) == '^' ? R - 1 : R;
}

void ApplyMinDigits(const QByteArray& PZNr1, QByteArray& PZNr2, int32_t minDigits, const QByteArray& ZeilenNr2j)
{
    if (minDigits == 0)
        return;
    const int32_t keep = std::abs(minDigits);
    int32_t i = 0;
    for (;;) {
        const int32_t remaining = int32_t(PZNr2.size()) - i;
        // Since keep is at least 1, one character or more is left. With minDigits 1, "123" and
        // "127" give "7"; with -2, "103" and "107" also give "7", as the zero may go.
        const bool mayShorten =
            remaining > keep || (minDigits == -2 && remaining == 2 && ByteAt(PZNr2, i) == '0');
        if (!mayShorten || ByteAt(PZNr1, i) != ByteAt(PZNr2, i))
            break;
        // With -1 a final pair beginning with 1 stays whole: "112" and "115" give "15".
        if (minDigits == -1 && remaining == 2 && ByteAt(PZNr2, i) == '1')
            break;
        ++i;
        if (!IsDecimalDigit(ByteAt(PZNr2, i)) && !ZeilenNr2j.isEmpty()) {
            PZNr2 = ZeilenNr2j;
            return;
        }
    }
    PZNr2 = PZNr2.mid(i);
}

int32_t PageLabelLineAt(const QByteArray& ZN, int32_t posNummer, const QString& beistrich)
{
    // The clamp keeps sliced within its valid range.
    posNummer = std::clamp(posNummer, 0, int32_t(ZN.size()));
    const QByteArray separator = beistrich.toUtf8();
    if (!separator.isEmpty() && QByteArrayView(ZN).sliced(posNummer).startsWith(separator))
        return posNummer + int32_t(separator.size());
    return posNummer;
}

}  // namespace LineLabelText
