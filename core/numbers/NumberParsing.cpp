/*
 * Reads and writes integers, hexadecimal numbers and floats in text form. The strict readers share
 * helpers that return a failure message or nullptr; the throwing forms turn the message into
 * EConvertError, the Try forms into false. The lenient readers stop at the first character that
 * does not fit. The 32-bit decimal readers all run through AccumulateDigits, and the lenient float
 * readers through TryTextToFloat, where NumberEnd finds the extent of the number before
 * ConvertNumber converts it.
 */
#include "core/numbers/NumberParsing.h"

#include <QLocale>
#include <charconv>
#include <string>
#include <cmath>
#include <system_error>

namespace {

const char* const EmptyMessage = "String is empty";
const char* const NotNumericMessage = "String is not numeric";

// Longest text the lenient float readers look at.
constexpr int32_t MaxFloatChars = 15;

bool IsDigit(uint32_t c)
{
    // Takes 32 bits so that bytes and UTF-16 units both fit; a negative char becomes a huge value
    // and is no digit.
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decimal digits from text[start]; wraps like 32-bit arithmetic. Negative
// values accumulate downwards so that the smallest Integer is readable.
template <class TChar>
uint32_t AccumulateDigits(const TChar* text, qsizetype& i, qsizetype end, bool negative)
{
    uint32_t value = 0;
    for (; i < end && IsDigit(uint32_t(text[i])); ++i) {
        const uint32_t digit = uint32_t(text[i]) - '0';
        // For "-12" the value goes from 0 to -1 to -12, modulo 2 to the 32nd. Digits beyond the
        // range wrap: "4294967297" reads as 1.
        value = negative ? value * 10u - digit : value * 10u + digit;
    }
    return value;
}

// Strict reading; returns the message of the failure or nullptr.
const char* ReadStrict(const QByteArray& s, bool allowSign, uint32_t& value)
{
    if (s.isEmpty())
        return EmptyMessage;
    qsizetype i = 0;
    // Where no sign is allowed, "-" stays in place, stops the digit loop at once and makes the
    // text not numeric.
    const bool negative = allowSign && s[0] == '-';
    if (negative)
        ++i;
    value = AccumulateDigits(s.constData(), i, s.size(), negative);
    // Success means the digits reached the end; "12x" stops at index 2 of 3. value is already
    // written by then, which is why callers pass a local.
    return i == s.size() ? nullptr : NotNumericMessage;
}

// Strict Int64 reading; returns the message of the failure or nullptr.
const char* ReadStrictInt64(QByteArrayView s, int64_t& value)
{
    if (s.isEmpty())
        return EmptyMessage;
    const bool negative = s.front() == '-';
    // The negative side reaches one further, so the smallest Int64 can be read.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t magnitude = 0;
    for (qsizetype i = negative ? 1 : 0; i < s.size(); ++i) {
        if (!IsDigit(uint8_t(s[i])))
            return NotNumericMessage;
        const uint64_t digit = uint8_t(s[i]) - '0';
        // Tested before multiplying, so the magnitude itself cannot overflow. After
        // 922337203685477580 a positive number still takes a 7, as the bound is then equal to the
        // magnitude, but not an 8, which lowers the bound by one.
        if (magnitude > (limit - digit) / 10)
            return NotNumericMessage;
        magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned, because the magnitude of the smallest Int64 has no positive Int64
    // counterpart.
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return nullptr;
}

// Length of a zero-terminated text.
template <class TChar>
qsizetype LengthOf(const TChar* p)
{
    return qsizetype(std::char_traits<TChar>::length(p));
}

template <class TChar>
int32_t LenientInt(const TChar* p)
{
    if (p == nullptr)
        return 0;
    const qsizetype end = LengthOf(p);
    qsizetype i = 0;
    const bool negative = end > 0 && p[0] == '-';
    if (negative)
        ++i;
    return int32_t(AccumulateDigits(p, i, end, negative));
}

template <class TChar>
int32_t ReadHex(const TChar* p, qsizetype count)
{
    uint32_t value = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int32_t digit = HexDigitValue(uint32_t(p[i]));
        // -1 is also what "ffffffff" reads as, so the result alone does not tell the two apart.
        if (digit < 0)
            return -1;
        // Higher digits are shifted out at the top: "123456789" leaves hexadecimal 23456789.
        value = value * 16u + uint32_t(digit);
    }
    return int32_t(value);
}

QByteArray HexDigits(int32_t n, int32_t digits)
{
    QByteArray text = QByteArray::number(uint32_t(n), 16);
    // digits is a minimum; a longer number is never cut, so 255 with one digit is still "ff".
    if (text.size() < digits)
        text.prepend(QByteArray(digits - text.size(), '0'));
    return text;
}

QByteArray RightAligned(QByteArray text, int32_t width)
{
    // A text wider than width is returned whole.
    if (text.size() < width)
        text.prepend(QByteArray(width - text.size(), ' '));
    return text;
}

// End of the number that starts at text[start]: sign, digits with an
// optional ".", and an exponent only when it has digits. Equal to start
// when there is no digit.
int32_t NumberEnd(const char* text, int32_t start, int32_t length)
{
    int32_t i = start;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and "+" are
    // not.
    int32_t digits = 0;
    for (; i < length && IsDigit(uint8_t(text[i])); ++i)
        ++digits;
    if (i < length && text[i] == '.') {
        ++i;
        for (; i < length && IsDigit(uint8_t(text[i])); ++i)
            ++digits;
    }
    if (digits == 0)
        return start;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with a second index, and i moves only once an exponent digit is found. In
        // "2em" the number therefore ends after the "2", and in "1.5e+x" after the "5".
        int32_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < length && IsDigit(uint8_t(text[j]))) {
            while (j < length && IsDigit(uint8_t(text[j])))
                ++j;
            i = j;
        }
    }
    return i;
}

bool ConvertNumber(const char* first, const char* last, double& value)
{
    const bool negative = first < last && *first == '-';
    // std::from_chars accepts no leading "+", so the sign is taken off here and a minus applied at
    // the end.
    if (first < last && (*first == '+' || *first == '-'))
        ++first;
    double magnitude = 0;
    const auto result = std::from_chars(first, last, magnitude, std::chars_format::general);
    // Fails as well for a number outside the range of double, such as "1e999"; value then stays
    // untouched.
    if (result.ec != std::errc() || result.ptr != last)
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// The lenient reading of at most MaxFloatChars bytes: the text, or the part
// before the place where it fails.
double LenientFloat(const char* text, int32_t length)
{
    double value = 0;
    int32_t failPos = 0;
    if (TryTextToFloat(text, length, value, failPos))
        return value;
    // For "12pt" the first reading fails at index 2 and the second reads just "12". A failPos of 0
    // means there is nothing before the failure to read.
    if (failPos > 0 && TryTextToFloat(text, failPos, value, failPos))
        return value;
    return 0;
}

}  // namespace

QByteArray IntToStrA(int32_t n)
{
    return QByteArray::number(n);
}

QByteArray Int64ToStrA(int64_t n)
{
    return QByteArray::number(qlonglong(n));
}

int32_t StrToIntStrictA(const QByteArray& s)
{
    uint32_t value = 0;
    if (const char* failure = ReadStrict(s, true, value))
        throw EConvertError(failure);
    return int32_t(value);
}

uint32_t StrToUIntStrictA(const QByteArray& s)
{
    uint32_t value = 0;
    if (const char* failure = ReadStrict(s, false, value))
        throw EConvertError(failure);
    return value;
}

bool TryStrToIntA(const QByteArray& s, int32_t& n)
{
    uint32_t value = 0;
    // n keeps its old value on failure; only a complete reading is stored.
    if (ReadStrict(s, true, value) != nullptr)
        return false;
    n = int32_t(value);
    return true;
}

int32_t StrToIntDefA(const QByteArray& s, int32_t defaultValue)
{
    int32_t n = 0;
    return TryStrToIntA(s, n) ? n : defaultValue;
}

int64_t StrToInt64StrictA(QByteArrayView s)
{
    int64_t value = 0;
    if (const char* failure = ReadStrictInt64(s, value))
        throw EConvertError(failure);
    return value;
}

bool TryStrToInt64A(QByteArrayView s, int64_t& n)
{
    int64_t value = 0;
    if (ReadStrictInt64(s, value) != nullptr)
        return false;
    n = value;
    return true;
}

int64_t LeadingInt64A(QByteArrayView s)
{
    uint64_t value = 0;
    for (qsizetype i = 0; i < s.size() && IsDigit(uint8_t(s[i])); ++i) {
        const uint64_t digit = uint8_t(s[i]) - '0';
        // Stops before the digit that would go past the Int64 maximum, so the result is a leading
        // part of the number: twenty nines give eighteen.
        if (value > (uint64_t(INT64_MAX) - digit) / 10)
            break;
        value = value * 10 + digit;
    }
    return int64_t(value);
}

int32_t PAnsiCharToInt(const char* p)
{
    return LenientInt(p);
}

uint32_t PAnsiCharToUInt(const char* p)
{
    if (p == nullptr)
        return 0;
    qsizetype i = 0;
    return AccumulateDigits(p, i, LengthOf(p), false);
}

int32_t PCharToInt(const char16_t* p)
{
    return LenientInt(p);
}

bool ScanIntA(const char*& p, int32_t& n)
{
    if (p == nullptr)
        return false;
    const qsizetype end = LengthOf(p);
    qsizetype i = 0;
    const bool negative = end > 0 && p[0] == '-';
    if (negative)
        ++i;
    // Written even when nothing was read, as 0; only a null p leaves n alone. A lone "-" also
    // gives 0 but moves p by one and counts as read.
    n = int32_t(AccumulateDigits(p, i, end, negative));
    p += i;
    return i > 0;
}

bool ScanUIntA(const char*& p, uint32_t& n)
{
    if (p == nullptr)
        return false;
    qsizetype i = 0;
    n = AccumulateDigits(p, i, LengthOf(p), false);
    p += i;
    return i > 0;
}

bool IsAllDigits(const char16_t* p)
{
    // Treated like the empty text.
    if (p == nullptr)
        return true;
    for (; *p != 0; ++p) {
        if (!IsDigit(*p))
            return false;
    }
    return true;
}

TRect StrToRectA(const QByteArray& s)
{
    qsizetype cut = s.indexOf('|');
    if (cut < 0)
        cut = s.indexOf('\\');
    const QByteArray text = cut < 0 ? s : s.left(cut);
    // The fourth number takes the rest, so surplus parts make it malformed.
    const QList<QByteArray> parts = text.split(',');
    auto part = [&parts](qsizetype i) {
        // A missing number becomes an empty text, which StrToIntStrictA refuses with "String is
        // empty".
        if (i >= parts.size())
            return QByteArray();
        // For "1,2,3,4,5" the fourth part is "4,5", which is not numeric.
        return i < 3 ? parts[i] : QList<QByteArray>(parts.begin() + 3, parts.end()).join(',');
    };
    // The braces evaluate from left to right, so the first bad number decides which error is
    // thrown.
    return {StrToIntStrictA(part(0)), StrToIntStrictA(part(1)), StrToIntStrictA(part(2)),
            StrToIntStrictA(part(3))};
}

QString IntToHexL(int32_t n, int32_t digits)
{
    return QString::fromLatin1(HexDigits(n, digits));
}

QByteArray IntToHexLA(int32_t n, int32_t digits)
{
    return HexDigits(n, digits);
}

QByteArray HexA(int32_t n, int32_t digits)
{
    return HexDigits(n, digits);
}

int32_t HexDigitValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int32_t(c - '0');
    if (c >= 'a' && c <= 'f')
        return int32_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int32_t(c - 'A' + 10);
    return -1;
}

int32_t HexToInt(const QString& s)
{
    return ReadHex(s.utf16(), s.size());
}

int32_t HexToIntA(const QByteArray& s)
{
    return ReadHex(s.constData(), s.size());
}

int32_t HexToIntBufA(const char* p, int32_t count)
{
    // A null pointer or a count of zero or less gives 0, the same as an empty text.
    if (p == nullptr || count <= 0)
        return 0;
    return ReadHex(p, count);
}

QByteArray FloatToFixedA(int32_t width, int32_t decimals, double x)
{
    // QByteArray::number ignores the C locale, so "," never appears.
    return RightAligned(QByteArray::number(x, 'f', std::max(decimals, 0)), width);
}

QByteArray FloatToTrimmedA(int32_t width, int32_t decimals, double x)
{
    QByteArray text = QByteArray::number(x, 'f', std::max(decimals, 0));
    // Without the check for a point, zeros of a whole number would be stripped and 10 would turn
    // into 1; infinities and NaN have no point either.
    if (decimals > 0 && text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // Padding comes after trimming, so the text still fills width: 2.5 with width 6 and two
    // decimals gets three leading spaces.
    return RightAligned(text, width);
}

QString FloatToFixed(int32_t digits, double x)
{
    QLocale locale;
    // Grouping is switched off on a local copy; the default locale stays as it is.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(x, 'f', std::max(digits, 0));
}

bool TryTextToFloat(const char* text, int32_t length, double& value, int32_t& failPos)
{
    int32_t start = 0;
    while (start < length && IsBlank(text[start]))
        ++start;
    const int32_t end = NumberEnd(text, start, length);
    int32_t rest = end;
    while (rest < length && IsBlank(text[rest]))
        ++rest;
    // Conversion is tried only when a number was found and nothing but blanks follows it.
    if (end == start || rest < length || !ConvertNumber(text + start, text + end, value)) {
        // For " 12 x" this is 3, just behind the digits, so a caller can read the part before it
        // again. When the digits were well formed but did not convert, it is the start of the
        // number.
        failPos = end == start || rest < length ? end : start;
        return false;
    }
    return true;
}

double PAnsiCharToFloat(const char* p)
{
    if (p == nullptr)
        return 0;
    int32_t length = 0;
    // The cast makes bytes from 128 up compare as large values, so they end the text too instead
    // of passing as negative chars.
    while (length < MaxFloatChars && p[length] != 0 && uint8_t(p[length]) < 124)
        ++length;
    return LenientFloat(p, length);
}

double PCharToFloat(const char16_t* p)
{
    if (p == nullptr)
        return 0;
    // Has no terminator; the length goes along with it to LenientFloat.
    char bytes[MaxFloatChars];
    int32_t length = 0;
    for (; length < MaxFloatChars && p[length] != 0; ++length) {
        // Anything beyond ASCII cannot be part of a number; '?' stops the
        // reading at the same place.
        bytes[length] = p[length] < 0x80 ? char(p[length]) : '?';
    }
    return LenientFloat(bytes, length);
}
