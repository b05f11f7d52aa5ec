#include "core/numbers/NumericSortKeys.h"

#include "core/tables/DefinitionTables.h"
#include "core/numbers/NumberSystems.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

struct TCodePoint {
    char32_t Cp;
    qsizetype Length;  // UTF-16 units: 2 for a surrogate pair
};

TCodePoint CodePointAt(const QString& s, qsizetype i)
{
    const char16_t unit = s[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < s.size() && s[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, s[i + 1].unicode()), 2};
    return {unit, 1};
}

bool IsUnicodeRoman(char32_t cp)
{
    return cp >= 0x2160 && cp <= 0x2188;
}

// The zero of the first digit set of the table that holds cp; 0 for none.
char32_t DigitSetOf(char32_t cp)
{
    if (cp >= '0' && cp <= '9')
        return '0';
    for (const TNumberingStyle& style : NumberingStyles) {
        if (style.Zero != 0 && cp >= style.Zero && cp <= style.Zero + 9)
            return style.Zero;
    }
    return 0;
}

// One recognised number: where it ends and its value as ASCII decimal
// digits, kept as text so that no length of digit run can overflow.
struct TNumberRun {
    qsizetype End;   // index after its last unit
    QString Digits;  // no leading zeros; "0" for zero
};

QString WithoutLeadingZeros(const QString& digits)
{
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

TNumberRun ScanDigits(const QString& s, qsizetype start, char32_t zero)
{
    QString digits;
    qsizetype i = start;
    while (i < s.size()) {
        const TCodePoint c = CodePointAt(s, i);
        if (c.Cp < zero || c.Cp > zero + 9)
            break;
        digits += QChar(u'0' + char16_t(c.Cp - zero));
        i += c.Length;
    }
    return {i, WithoutLeadingZeros(digits)};
}

TNumberRun ScanRoman(const QString& s, qsizetype start)
{
    qsizetype i = start;
    while (i < s.size() && IsUnicodeRoman(s[i].unicode()))
        ++i;
    const int32_t value = RomanUnicodeToInt(s.mid(start, i - start));
    // A numeral without a value reads as -1; for ordering it counts as 0.
    return {i, QString::number(std::max(value, 0))};
}

std::optional<TNumberRun> ScanAt(const QString& s, qsizetype i)
{
    const char32_t cp = CodePointAt(s, i).Cp;
    if (IsUnicodeRoman(cp))
        return ScanRoman(s, i);
    if (const char32_t zero = DigitSetOf(cp); zero != 0)
        return ScanDigits(s, i, zero);
    return std::nullopt;
}

int32_t SaturatedValue(const QString& digits)
{
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (const QChar digit : digits) {
        value = value * 10 + (digit.unicode() - u'0');
        if (value > Max)
            return int32_t(Max);
    }
    return int32_t(value);
}

bool IsRangeDash(QChar c)
{
    return c == u'-' || c == QChar(0x2013) || c == QChar(0x2014);
}

// Builds the sort text of one string. Keys are written at the full width, so
// a complement is as long as the number it stands beside and texts compare
// digit by digit.
class TSortKeyWriter {
public:
    explicit TSortKeyWriter(int32_t width) : FWidth(width) {}

    void AddNumber(const QString& digits);
    void AddChar(QChar c);
    QString Finish();

private:
    QString Padded(const QString& digits) const;
    QString Complement(const QString& digits) const;

    const int32_t FWidth;
    QString FOut;
    QString FTextSinceNumber;   // copied since the last number before the range mark
    QStringList FShadows;       // the complement text of each number before the mark
    int32_t FNumbers = 0;       // before the range mark
    int32_t FRangeEndNumbers = 0;
    bool FRangeMarked = false;
    qsizetype FAfterLastNumber = 0;  // in FOut
    qsizetype FRangeEndStart = 0;    // in FOut: where the first range-end number begins
};

QString TSortKeyWriter::Padded(const QString& digits) const
{
    if (digits.size() > FWidth)
        return QString(FWidth, u'9');
    return QString(FWidth - digits.size(), u'0') + digits;
}

QString TSortKeyWriter::Complement(const QString& digits) const
{
    QString complement = Padded(digits);
    for (QChar& digit : complement)
        digit = QChar(u'9' - (digit.unicode() - u'0'));
    return complement;
}

void TSortKeyWriter::AddNumber(const QString& digits)
{
    if (FRangeMarked) {
        if (FRangeEndNumbers++ == 0)
            FRangeEndStart = FOut.size();
        FOut += Complement(digits);
        return;
    }
    FOut += Padded(digits);
    FAfterLastNumber = FOut.size();
    if (FShadows.isEmpty()) {
        FShadows.append(FTextSinceNumber + Complement(digits));
    } else {
        FShadows.last() += FTextSinceNumber;
        FShadows.append(FShadows.last() + Complement(digits));
    }
    FTextSinceNumber.clear();
    ++FNumbers;
}

void TSortKeyWriter::AddChar(QChar c)
{
    if (!FRangeMarked && FNumbers > 0 && IsRangeDash(c)) {
        FRangeMarked = true;
        FOut += u' ';
        return;
    }
    FOut += c;
    if (!FRangeMarked)
        FTextSinceNumber += c;
}

QString TSortKeyWriter::Finish()
{
    if (!FRangeMarked && FNumbers > 0)
        FOut.insert(FAfterLastNumber, u' ' + FShadows.last());
    else if (FRangeMarked && FRangeEndNumbers > 0 && FRangeEndNumbers < FNumbers)
        FOut.insert(FRangeEndStart, FShadows[FNumbers - FRangeEndNumbers - 1]);
    return FOut;
}

// The key width: the asked width, widened to hold the longest number, within
// the bound.
int32_t KeyWidth(const QString& s, int32_t width)
{
    qsizetype longest = 0;
    for (qsizetype i = 0; i < s.size();) {
        if (const std::optional<TNumberRun> run = ScanAt(s, i)) {
            longest = std::max(longest, run->Digits.size());
            i = run->End;
        } else {
            ++i;
        }
    }
    return int32_t(std::clamp<qsizetype>(std::max<qsizetype>(width, longest), 1, MaxSortKeyWidth));
}

}  // namespace

bool ScanNumber(const QString& s, int32_t index, int32_t& last, int32_t& value)
{
    if (index < 1 || index > s.size())
        return false;
    const qsizetype start = index - 1;
    const std::optional<TNumberRun> run = ScanAt(s, start);
    if (!run)
        return false;
    last = int32_t(run->End);
    if (IsUnicodeRoman(s[start].unicode()))
        value = RomanUnicodeToInt(s.mid(start, run->End - start));
    else
        value = SaturatedValue(run->Digits);
    return true;
}

void NumbersToSortKeys(QString& s, int32_t width)
{
    TSortKeyWriter writer(KeyWidth(s, width));
    for (qsizetype i = 0; i < s.size();) {
        if (const std::optional<TNumberRun> run = ScanAt(s, i)) {
            writer.AddNumber(run->Digits);
            i = run->End;
        } else {
            writer.AddChar(s[i]);
            ++i;
        }
    }
    s = writer.Finish();
}
