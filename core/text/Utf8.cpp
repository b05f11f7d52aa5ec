#include "core/text/Utf8.h"

#include <cstring>

namespace {

constexpr uint32_t MaxCodePoint = 0x10FFFF;

// A lead byte's sequence length and the range its second byte may take
// (Unicode's table of well-formed byte sequences; later bytes are 80-BF).
// Bounding the second byte excludes over-long forms, surrogates and values
// above U+10FFFF without decoding first.
struct TLeadRule {
    int32_t Length;  // 0: the byte never starts a well-formed sequence
    uint8_t SecondLow, SecondHigh;
};

TLeadRule LeadRule(uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Bytes that are no lead byte at all, not even of the old 5- and 6-byte
// forms: decoded as "?" like any stray byte.
bool IsStrayByte(uint8_t b)
{
    return (b >= 0x80 && b <= 0xBF) || b >= 0xFE;
}

// End of the at most 4 bytes a character can take, stopping at the NUL.
const char* CharEndBeforeNul(const char* p)
{
    const char* end = p;
    while (end - p < 4 && *end != 0)
        ++end;
    return end;
}

bool IsScalarValue(uint32_t cp)
{
    return cp <= MaxCodePoint && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

TUtf8Char DecodeUtf8Char(const char* p, const char* end)
{
    if (p >= end)
        return {0, 0};
    const auto lead = uint8_t(p[0]);
    if (lead < 0x80)
        return {lead, 1};
    if (IsStrayByte(lead))
        return {'?', 1};
    const TLeadRule rule = LeadRule(lead);
    if (rule.Length == 0)
        return {ReplacementChar, 1};
    uint32_t cp = lead & (0x7Fu >> rule.Length);
    for (int32_t i = 1; i < rule.Length; ++i) {
        if (p + i >= end)
            return {ReplacementChar, i};
        const auto b = uint8_t(p[i]);
        const uint8_t low = i == 1 ? rule.SecondLow : 0x80;
        const uint8_t high = i == 1 ? rule.SecondHigh : 0xBF;
        if (b < low || b > high)
            return {ReplacementChar, i};
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, rule.Length};
}

int32_t EncodeUtf8Char(uint32_t cp, std::span<char, MaxUtf8CharBytes> bytes)
{
    if (!IsScalarValue(cp))
        cp = ReplacementChar;
    if (cp < 0x80) {
        bytes[0] = char(cp);
        return 1;
    }
    const int32_t length = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    static constexpr uint8_t LeadMark[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (int32_t i = length - 1; i > 0; --i) {
        bytes[size_t(i)] = char(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    bytes[0] = char(LeadMark[length] | cp);
    return length;
}

void AppendUtf8Char(QByteArray& out, uint32_t cp)
{
    char bytes[MaxUtf8CharBytes];
    out.append(bytes, EncodeUtf8Char(cp, bytes));
}

QByteArray ByteToUtf8(uint8_t b)
{
    QByteArray out;
    AppendUtf8Char(out, b);
    return out;
}

uint32_t Utf8CharToUcs4(const char* p)
{
    return DecodeUtf8Char(p, CharEndBeforeNul(p)).Cp;
}

uint32_t Utf8CharToUcs4(const char* p, const char* end)
{
    return DecodeUtf8Char(p, end).Cp;
}

bool IsValidUtf8Char(const char* p)
{
    return uint8_t(p[0]) < 0x80 || IsValidUtf8Char(p, CharEndBeforeNul(p));
}

bool IsValidUtf8Char(const char* p, const char* end)
{
    if (p >= end)
        return false;
    const auto lead = uint8_t(p[0]);
    if (lead < 0x80)
        return true;
    // The decoder takes the whole length of the lead only for a well-formed
    // sequence; it stops at the first byte that breaks one.
    const int32_t length = LeadRule(lead).Length;
    return length > 0 && DecodeUtf8Char(p, end).Length == length;
}

QByteArray Ucs4ArrayToUtf8(std::span<const uint32_t> codes)
{
    QByteArray out;
    out.reserve(qsizetype(codes.size()) * 4);
    for (const uint32_t cp : codes)
        AppendUtf8Char(out, cp);
    return out;
}

void CutTrailingUtf8Lead(char* p)
{
    size_t length = std::strlen(p);
    while (length > 0 && uint8_t(p[length - 1]) >= 0xC0)
        p[--length] = 0;
}

bool SurrogatesToUcs4(char16_t hi, char16_t lo, uint32_t& cp)
{
    if (QChar::isHighSurrogate(hi) && QChar::isLowSurrogate(lo)) {
        cp = (((hi & 0x3FFu) + 0x40) << 10) | (lo & 0x3FFu);
        return true;
    }
    cp = (uint32_t(hi) << 16) | lo;
    return false;
}

bool Ucs4ToSurrogates(uint32_t cp, char16_t& hi, char16_t& lo)
{
    if (cp < 0x10000) {
        hi = char16_t(cp);
        lo = 0;
        return false;
    }
    if (cp <= MaxCodePoint) {
        hi = char16_t(0xD800 + ((cp - 0x10000) >> 10));
        lo = char16_t(0xDC00 + (cp & 0x3FF));
        return true;
    }
    // An unpaired high surrogate joined with the unit after it: give back
    // both units, so text survives the round trip through code points.
    if (QChar::isHighSurrogate(cp >> 16)) {
        hi = char16_t(cp >> 16);
        lo = char16_t(cp & 0xFFFF);
        return true;
    }
    hi = char16_t(ReplacementChar);
    lo = 0;
    return false;
}

QString Ucs4ToStr(uint32_t cp)
{
    char16_t hi = 0;
    char16_t lo = 0;
    if (Ucs4ToSurrogates(cp, hi, lo)) {
        const QChar pair[] = {QChar(hi), QChar(lo)};
        return QString(pair, 2);
    }
    return QString(QChar(hi));
}

QString Ucs4ArrayToStr(std::span<const uint32_t> codes)
{
    QString out;
    out.reserve(qsizetype(codes.size()));
    for (const uint32_t cp : codes) {
        char16_t hi = 0;
        char16_t lo = 0;
        const bool pair = Ucs4ToSurrogates(cp, hi, lo);
        out.append(QChar(hi));
        if (pair)
            out.append(QChar(lo));
    }
    return out;
}

TUCS4Array StrToUcs4Array(const QString& s)
{
    TUCS4Array codes;
    codes.reserve(size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t unit = s[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < s.size()) {
            uint32_t cp = 0;
            SurrogatesToUcs4(unit, s[i + 1].unicode(), cp);
            codes.push_back(cp);
            ++i;
        } else {
            codes.push_back(unit);
        }
    }
    return codes;
}

char16_t* WidenBytes(char16_t* dest, const char* src, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        dest[i] = uint8_t(src[i]);
    return dest;
}

QString UPlusStr(uint32_t cp)
{
    return QStringLiteral("U+") + QString::number(cp, 16).toUpper().rightJustified(4, u'0');
}
