/*
 * Turns integers into the texts of numbering styles and reads Roman numerals and digit runs back
 * into integers. Many of the exported functions at the end only pick a table or flag and hand it
 * to a helper above. Roman and additive letter numerals work through the decimal digits and write
 * nothing for a zero, while counting letters divide in a base that has no zero. No state is kept
 * between calls, and the tables are constant. Some loops start at the lowest digit and prepend,
 * others at the highest and append, so the direction matters when a step is moved.
 */
#include "core/numbers/NumberSystems.h"

#include <array>

namespace {

// One decimal position of a Roman numeral: the texts worth 1, 5 and 10 units
// of that position.
struct TRomanPosition {
    QString one, five, ten;
};

// The apostrophus forms: p opening and closing bows around a bar.
QString Apostrophus(int32_t p)
{
    return QString(p, u'(') + u'|' + QString(p, u')');
}

// The ten of a position has to equal the one of the next position, because 9 is written with it.
// From position 5 on the bows are computed: position 5 has p = 2, which gives "((|))" for 10000,
// "|)))" for 50000 and "(((|)))" for 100000.
TRomanPosition AsciiRomanPosition(int32_t position)
{
    switch (position) {
    case 1: return {"I", "V", "X"};
    case 2: return {"X", "L", "C"};
    case 3: return {"C", "D", "M"};
    case 4: return {"M", "|))", "((|))"};
    default: {
        const int32_t p = position - 3;
        return {Apostrophus(p), u'|' + QString(p + 1, u')'), Apostrophus(p + 1)};
    }
    }
}

// The single characters end at U+2188 for 100000, so position 6 already takes its five and ten
// from the apostrophus forms. They match what AsciiRomanPosition builds, so 900000 and 1000000
// agree on the same sign.
TRomanPosition UnicodeRomanPosition(int32_t position)
{
    switch (position) {
    case 1: return {QChar(0x2160), QChar(0x2164), QChar(0x2169)};
    case 2: return {QChar(0x2169), QChar(0x216C), QChar(0x216D)};
    case 3: return {QChar(0x216D), QChar(0x216E), QChar(0x216F)};
    case 4: return {QChar(0x216F), QChar(0x2181), QChar(0x2182)};
    case 5: return {QChar(0x2182), QChar(0x2187), QChar(0x2188)};
    case 6: return {QChar(0x2188), "|))))", "((((|))))"};
    default: return AsciiRomanPosition(position);
    }
}

// A digit of 0 falls to the default and adds nothing, which is how 105 becomes CV.
QString RomanDigit(int32_t digit, const TRomanPosition& symbols)
{
    switch (digit) {
    case 1: return symbols.one;
    case 2: return symbols.one + symbols.one;
    case 3: return symbols.one + symbols.one + symbols.one;
    case 4: return symbols.one + symbols.five;
    case 5: return symbols.five;
    case 6: return symbols.five + symbols.one;
    case 7: return symbols.five + symbols.one + symbols.one;
    case 8: return symbols.five + symbols.one + symbols.one + symbols.one;
    case 9: return symbols.one + symbols.ten;
    default: return QString();
    }
}

int32_t DecimalPositions(int32_t n)
{
    int32_t count = 0;
    for (; n > 0; n /= 10)
        ++count;
    return count;
}

// The result fits up to exponent 9, the highest that IntToRomanUnicode asks for, as an int32_t has
// at most ten decimal digits.
int32_t PowerOfTen(int32_t exponent)
{
    int32_t power = 1;
    for (int32_t i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// Reads from the right: a value smaller than the largest met so far is
// subtracted (IV, and also IIX = 8). Wrapping arithmetic keeps absurdly
// long texts defined.
template <class TValueOf>
int32_t ReadRoman(const QString& s, TValueOf valueOf)
{
    uint32_t total = 0;
    int32_t largest = 0;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const int32_t value = valueOf(s[i].unicode());
        // One character without a value rejects the whole text, whatever was summed so far.
        if (value < 0)
            return -1;
        // Equal values are added, so XX is 20. The comparison is with the largest value so far,
        // not with the neighbour: XIX read from the right is 10, then 9, then 19.
        if (value >= largest) {
            total += uint32_t(value);
            largest = value;
        } else {
            total -= uint32_t(value);
        }
    }
    return int32_t(total);
}

// Upper and lower case read alike. The bar and bows have no value here, so what IntToRoman writes
// from 4000 up reads as -1.
int32_t AsciiRomanValue(char16_t c)
{
    switch (QChar::toLower(char32_t(c))) {
    case 'i': return 1;
    case 'v': return 5;
    case 'x': return 10;
    case 'l': return 50;
    case 'c': return 100;
    case 'd': return 500;
    case 'm': return 1000;
    default: return -1;
    }
}

// The characters for 1 to 12 count as one value each, so U+216F U+216B reads as 1000 + 12.
int32_t UnicodeRomanValue(char16_t c)
{
    if (c >= 0x2160 && c <= 0x216B)
        return c - 0x2160 + 1;
    if (c >= 0x2170 && c <= 0x217B)
        return c - 0x2170 + 1;
    switch (c) {
    case 0x216C: case 0x217C: return 50;
    case 0x216D: case 0x217D: return 100;
    case 0x216E: case 0x217E: return 500;
    case 0x216F: case 0x217F: case 0x2180: return 1000;
    case 0x2181: return 5000;
    case 0x2182: return 10000;
    case 0x2185: return 6;
    case 0x2186: return 50;
    case 0x2187: return 50000;
    case 0x2188: return 100000;
    default: return -1;
    }
}

// Bijective counting, lowest letter first. Taking 1 off before both the remainder and the division
// makes the last letter stand for Size itself: with 24 letters, 24 is the last letter alone and 27
// is the first followed by the third.
template <size_t Size>
QString CountingLetters(int32_t n, const std::array<char16_t, Size>& letters)
{
    const int32_t k = int32_t(Size);
    QString text;
    while (n > 0) {
        text.prepend(QChar(letters[size_t((n - 1) % k)]));
        n = (n - 1) / k;
    }
    return text;
}

// Counting order; U+03A2 is left out because no letter is assigned there.
constexpr std::array<char16_t, 24> GreekCapitals = {
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039E, 0x039F, 0x03A0, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9};

// The five final forms are left out, so the code points are not contiguous and cannot be computed
// from the first.
constexpr std::array<char16_t, 22> HebrewLetters = {
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7, 0x05D8, 0x05D9, 0x05DB,
    0x05DC, 0x05DE, 0x05E0, 0x05E1, 0x05E2, 0x05E4, 0x05E6, 0x05E7, 0x05E8, 0x05E9, 0x05EA};

// Abjad order, which differs from code point order.
constexpr std::array<char16_t, 28> AbjadLetters = {
    0x0623, 0x0628, 0x062C, 0x062F, 0x0647, 0x0648, 0x0632, 0x062D, 0x0637, 0x064A,
    0x0643, 0x0644, 0x0645, 0x0646, 0x0633, 0x0639, 0x0641, 0x0635, 0x0642, 0x0631,
    0x0634, 0x062A, 0x062B, 0x062E, 0x0630, 0x0636, 0x0638, 0x063A};

// Letters of an additive numeral script for one group below 1000. Hundreds
// above the largest hundreds letter are composed from it (Hebrew and Syriac
// both write 500 as 400 + 100, 900 as 400 + 400 + 100).
struct TLetterDigits {
    // Index 0 stands for digit 1, so a zero digit must be skipped before indexing.
    std::array<char16_t, 9> units, tens;
    std::array<char16_t, 4> hundreds;  // 100..400
};

constexpr TLetterDigits HebrewDigits = {
    {0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7, 0x05D8},
    {0x05D9, 0x05DB, 0x05DC, 0x05DE, 0x05E0, 0x05E1, 0x05E2, 0x05E4, 0x05E6},
    {0x05E7, 0x05E8, 0x05E9, 0x05EA}};

constexpr TLetterDigits SyriacDigits = {
    {0x0710, 0x0712, 0x0713, 0x0715, 0x0717, 0x0718, 0x0719, 0x071A, 0x071B},
    {0x071D, 0x071F, 0x0720, 0x0721, 0x0722, 0x0723, 0x0725, 0x0726, 0x0728},
    {0x0729, 0x072A, 0x072B, 0x072C}};

QString LetterGroup(int32_t group, const TLetterDigits& digits)
{
    QString text;
    // Takes at most 400 per step: 900 goes 9, 5, 1 and writes 400, 400, 100.
    for (int32_t hundreds = group / 100 % 10; hundreds > 0; hundreds -= 4)
        text += QChar(digits.hundreds[size_t(std::min(hundreds, 4) - 1)]);
    if (const int32_t tens = group / 10 % 10; tens > 0)
        text += QChar(digits.tens[size_t(tens - 1)]);
    if (const int32_t units = group % 10; units > 0)
        text += QChar(digits.units[size_t(units - 1)]);
    return text;
}

constexpr char16_t HebrewGeresh = 0x05F3;

// Thousands are the thousands value written the same way and marked with a
// geresh, so that they cannot be read as units.
QString HebrewNumeral(int32_t n, bool tetVav)
{
    if (n <= 0)
        return QString();
    QString text;
    // The recursion marks each further power of 1000 once more: 5784 is the letter for 5, a
    // geresh, then 784, and 1000000 ends in two gereshes. It also passes tetVav on, so 15000 gets
    // tet vav before its geresh.
    if (n >= 1000)
        text = HebrewNumeral(n / 1000, tetVav) + QChar(HebrewGeresh);
    if (tetVav && (n == 15 || n == 16))
        return text + QChar(0x05D8) + QChar(n == 15 ? 0x05D5 : 0x05D6);
    return text + LetterGroup(n % 1000, HebrewDigits);
}

constexpr std::array<char16_t, 9> GreekUnits = {0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5,
                                                0x03DA, 0x03B6, 0x03B7, 0x03B8};
constexpr std::array<char16_t, 9> GreekTens = {0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                               0x03BE, 0x03BF, 0x03C0, 0x03DE};
constexpr std::array<char16_t, 9> GreekHundreds = {0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03C6,
                                                   0x03C7, 0x03C8, 0x03C9, 0x03E0};
constexpr char16_t GreekKeraia = 0x0374;
constexpr char16_t GreekLowerNumeralSign = 0x0375;

// The group must be below 1000, as the hundreds digit is not reduced and would index past the
// table.
QString GreekGroup(int32_t group)
{
    QString text;
    if (const int32_t hundreds = group / 100; hundreds > 0)
        text += QChar(GreekHundreds[size_t(hundreds - 1)]);
    if (const int32_t tens = group / 10 % 10; tens > 0)
        text += QChar(GreekTens[size_t(tens - 1)]);
    if (const int32_t units = group % 10; units > 0)
        text += QChar(GreekUnits[size_t(units - 1)]);
    return text;
}

}  // namespace

// Each digit is prepended as it is split off: 1994 gives IV, XC, CM and M, joined to MCMXCIV.
QString IntToRoman(int32_t n)
{
    QString text;
    for (int32_t position = 1; n > 0; ++position, n /= 10)
        text.prepend(RomanDigit(n % 10, AsciiRomanPosition(position)));
    return text;
}

QString IntToRomanUnicode(int32_t n)
{
    if (n <= 0)
        return QString();
    QString text;
    for (int32_t position = DecimalPositions(n); position > 0; --position) {
        // Checked before every digit, so 1012 becomes U+216F and the single U+216B, and 20 stops
        // after its tens with nothing left.
        if (n <= 12) {
            // The single characters for 1..12 read better than their parts;
            // a remainder of 0 has nothing left to write.
            if (n > 0)
                text += QChar(0x2160 + n - 1);
            break;
        }
        const int32_t unit = PowerOfTen(position - 1);
        text += RomanDigit(n / unit, UnicodeRomanPosition(position));
        n %= unit;
    }
    return text;
}

QString IntToRomanUnicodeLower(int32_t n)
{
    QString text = IntToRomanUnicode(n);
    for (QChar& c : text) {
        // Only these sixteen have a small form 16 code points on; larger signs and the apostrophus
        // characters stay as they are.
        if (c.unicode() >= 0x2160 && c.unicode() <= 0x216F)
            c = QChar(c.unicode() + 16);
    }
    return text;
}

int32_t RomanToInt(const QString& s)
{
    return ReadRoman(s, AsciiRomanValue);
}

int32_t RomanUnicodeToInt(const QString& s)
{
    return ReadRoman(s, UnicodeRomanValue);
}

// The same bijective scheme as CountingLetters: 52 is AZ and 703 is AAA.
QString IntToAlpha(int32_t n)
{
    QString text;
    while (n > 0) {
        text.prepend(QChar(u'A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return text;
}

QString IntToGreekAlpha(int32_t n, bool lower)
{
    QString text = CountingLetters(n, GreekCapitals);
    if (lower) {
        // The small letters lie 32 code points higher; the gap at U+03A2
        // becomes the final sigma, which is skipped the same way.
        for (QChar& c : text)
            c = QChar(c.unicode() + 32);
    }
    return text;
}

QString IntToHebrewAlpha(int32_t n)
{
    return CountingLetters(n, HebrewLetters);
}

QString IntToAbjadAlpha(int32_t n)
{
    return CountingLetters(n, AbjadLetters);
}

QString IntToSymbolLetter(int32_t n, char16_t base)
{
    // 64-bit so that the smallest Integer cannot overflow n - 1.
    int64_t index = (int64_t(n) - 1) % 26;
    // The remainder takes the sign of the dividend, so n = 0 gives -1 and becomes 25, the last of
    // the 26 characters.
    if (index < 0)
        index += 26;
    return QString(QChar(char16_t(base + index)));
}

QString IntToHebrewNumeral(int32_t n)
{
    return HebrewNumeral(n, false);
}

QString IntToHebrewNumeralTetVav(int32_t n)
{
    return HebrewNumeral(n, true);
}

QString IntToGreekNumeral(int32_t n)
{
    if (n <= 0)
        return QString();
    QString text;
    bool lowest = true;
    // The flag is cleared in the loop header so that a skipped empty group clears it too: 1000
    // gets the lower sign and no keraia.
    for (; n > 0; n /= 1000, lowest = false) {
        const QString letters = GreekGroup(n % 1000);
        if (letters.isEmpty())
            continue;
        if (lowest)
            text = letters + QChar(GreekKeraia);
        else
            text.prepend(QChar(GreekLowerNumeralSign) + letters);
    }
    return text;
}

QString IntToSyriacNumeral(int32_t n)
{
    if (n <= 0)
        return QString();
    QString text;
    // An empty group still gets its mark, which keeps 1000000, with two marks, apart from 1000,
    // with one.
    for (int32_t thousands = n / 1000; thousands > 0; thousands /= 1000)
        text.prepend(LetterGroup(thousands % 1000, SyriacDigits) + QChar(0x00B4));
    return text + LetterGroup(n % 1000, SyriacDigits);
}

QString IntToSuperscript(int32_t n)
{
    QString text;
    for (; n > 0; n /= 10) {
        const int32_t digit = n % 10;
        // The superscripts 1, 2 and 3 lie in Latin-1, the others at U+2070 plus the digit.
        const char16_t c = digit == 1 ? 0x00B9 : digit == 2 ? 0x00B2 : digit == 3 ? 0x00B3 : char16_t(0x2070 + digit);
        text.prepend(QChar(c));
    }
    return text;
}

QString IntToScriptDigits(int32_t n, char32_t zero)
{
    // Negative values are never asked for; they get a minus sign.
    int64_t value = n;
    const bool negative = value < 0;
    // Negated in 64 bits, since the smallest int32_t has no positive counterpart.
    if (negative)
        value = -value;
    QString text;
    // The body runs once even for 0, which is thus written as one digit.
    do {
        const char32_t digit = zero + char32_t(value % 10);
        // A digit beyond U+FFFF becomes a surrogate pair, hence the conversion from UCS-4.
        text.prepend(QString::fromUcs4(&digit, 1));
        value /= 10;
    } while (value > 0);
    if (negative)
        text.prepend(u'-');
    return text;
}

// Unsigned arithmetic makes long input wrap instead of overflowing, and a unit below zero
// subtracts: "1/" read from '0' is 10 - 1 = 9. An empty text gives 0.
int32_t ScriptDigitsToInt(const QString& s, char32_t zero)
{
    uint32_t value = 0;
    for (const QChar c : s)
        value = value * 10u + (uint32_t(c.unicode()) - uint32_t(zero));
    return int32_t(value);
}
