#include "core/markup/MarkupConversion.h"

#include "core/markup/MarkupEscapes.h"
#include "core/numbers/NumberParsing.h"
#include "core/text/UnicodeText.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t Cr = 13;
constexpr char16_t Lf = 10;
constexpr char16_t OldLead = 30;        // byte 30: lead of the older hex escape
constexpr char16_t OldTerminator = 31;  // byte 31: its terminator
constexpr int32_t EscapeDigits = 4;     // digits of an escape typed into a string
constexpr int32_t EscapeLength = 6;     // lead, four digits, terminator

// The value of the four digits unitAt(0..3); -1 when one is no hex digit.
template <class TUnitAt>
int32_t FourDigitValue(TUnitAt unitAt)
{
    int32_t value = 0;
    for (int32_t k = 0; k < EscapeDigits; ++k) {
        const int32_t digit = HexDigitValue(unitAt(k));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The four digits after the byte at s[lead]; -1 when they are missing or one
// is no hex digit.
int32_t DigitsAfterByte(const QByteArray& s, qsizetype lead)
{
    if (s.size() - lead - 1 < EscapeDigits)
        return -1;
    return FourDigitValue([&](int32_t k) { return char16_t(uint8_t(s[lead + 1 + k])); });
}

// UTF-16 to marked-up text ------------------------------------------------

// One element of marked-up text, built before it is known to fit.
struct TElement {
    char Bytes[MaxUtf8CharBytes];
    int32_t Length = 0;
    bool Wide = false;  // from 128 up: needs four bytes of room

    void Add(char b) { Bytes[Length++] = b; }
};

TElement AsciiElement(char b)
{
    TElement e;
    e.Add(b);
    return e;
}

TElement EscapeElement(char letter)
{
    TElement e;
    e.Add('^');
    e.Add(letter);
    return e;
}

TElement WideElement(uint32_t cp)
{
    TElement e;
    e.Length = EncodeUtf8Char(cp, e.Bytes);  // U+FFFD for a surrogate
    e.Wide = true;
    return e;
}

// The element of one character that needs no look-ahead. afterCr: the source
// character before it is a CR.
TElement CharElement(uint32_t cp, bool afterCr, bool bar)
{
    switch (cp) {
    case Lf: {
        TElement e;
        if (!afterCr)
            e.Add('\r');
        e.Add('\n');
        return e;
    }
    case u'\\': return EscapeElement('/');
    case u'{': return EscapeElement('[');
    case u'}': return EscapeElement(']');
    case u'^': return EscapeElement(EscapedCaretLetter);
    case u'|': return bar ? EscapeElement('\'') : AsciiElement('|');
    default: return cp < 128 ? AsciiElement(char(cp)) : WideElement(cp);
    }
}

// The value of a typed hex escape at s[i] ("^" or byte 30, four digits, ";"
// or byte 31); -1 when there is none.
int32_t TypedEscapeAt(const QString& s, qsizetype i, char16_t lead)
{
    if (lead != u'^' && lead != OldLead)
        return -1;
    if (s.size() - i < EscapeLength)
        return -1;
    const char16_t terminator = s[i + EscapeLength - 1].unicode();
    if (terminator != u';' && terminator != OldTerminator)
        return -1;
    return FourDigitValue([&](int32_t k) { return s[i + 1 + k].unicode(); });
}

// Reads the source one element at a time.
class TMarkupEncoder {
public:
    TMarkupEncoder(const QString& s, bool bar) : FS(s), FBar(bar) {}

    bool AtEnd() const { return FPos >= FS.size(); }

    // The next element; consumes its source characters.
    TElement Next()
    {
        const qsizetype i = FPos;
        const char16_t unit = FS[i].unicode();
        const auto mapped = char16_t(NormalizeSpecialChar(unit));
        const bool afterCr = i > 0 && FS[i - 1].unicode() == Cr;
        const int32_t escaped = TypedEscapeAt(FS, i, mapped);
        if (escaped >= 0) {
            FPos += EscapeLength;
            // The escape stands for one character: a caret from it is a
            // literal caret, never the start of a caret code.
            return CharElement(NormalizeSpecialChar(uint32_t(escaped)), afterCr, FBar);
        }
        const char16_t next = i + 1 < FS.size() ? FS[i + 1].unicode() : 0;
        if (mapped == u'^' && IsCaretCodeLetter(next)) {
            FPos += 2;
            return EscapeElement(char(next));
        }
        uint32_t cp = 0;
        if (QChar::isHighSurrogate(unit) && SurrogatesToUcs4(unit, next, cp)) {
            FPos += 2;
            return WideElement(cp);
        }
        FPos += 1;
        return CharElement(mapped, afterCr, FBar);
    }

private:
    const QString& FS;
    const bool FBar;
    qsizetype FPos = 0;
};

// Marked-up text to UTF-16 ------------------------------------------------

void AppendCodePoint(QString& out, uint32_t cp)
{
    char16_t hi = 0;
    char16_t lo = 0;
    if (Ucs4ToSurrogates(cp, hi, lo)) {
        out.append(QChar(hi));
        out.append(QChar(lo));
    } else {
        out.append(QChar(hi));
    }
}

QString DecodeUtf8(const char* p, const char* end)
{
    QString out;
    out.reserve(end - p);
    while (p < end) {
        TUtf8Char c = DecodeUtf8Char(p, end);
        // A byte that cannot start a sequence is an invalid subpart of its
        // own, like any other.
        if (c.Cp == '?' && uint8_t(*p) >= 0x80)
            c.Cp = ReplacementChar;
        AppendCodePoint(out, c.Cp);
        p += c.Length;
    }
    return out;
}

// Replaces, left to right, every lead + two or more hex digits + terminator
// by the UTF-16 unit of the value's low 16 bits. What an escape yields is
// not looked at again.
void DecodeHexEscapeKind(QString& s, char16_t lead, char16_t terminator)
{
    const qsizetype length = s.size();
    if (s.indexOf(QChar(lead)) < 0)
        return;
    QChar* text = s.data();
    qsizetype read = 0;
    qsizetype write = 0;
    while (read < length) {
        if (text[read].unicode() == lead) {
            qsizetype end = read + 1;
            uint32_t value = 0;
            while (end < length && HexDigitValue(text[end].unicode()) >= 0) {
                value = ((value << 4) | uint32_t(HexDigitValue(text[end].unicode()))) & 0xFFFF;
                ++end;
            }
            if (end - read - 1 >= 2 && end < length && text[end].unicode() == terminator) {
                text[write++] = QChar(char16_t(value));
                read = end + 1;
                continue;
            }
        }
        text[write++] = text[read++];
    }
    s.resize(write);
}

// Byte strings --------------------------------------------------------------

// The value of the older escape at s[i] (byte 30, four digits, byte 31); -1
// when there is none.
int32_t OldEscapeAt(const QByteArray& s, qsizetype i)
{
    if (s.size() - i < EscapeLength || s[i] != char(OldLead) || s[i + EscapeLength - 1] != char(OldTerminator))
        return -1;
    return DigitsAfterByte(s, i);
}

}  // namespace

int32_t StrToMarkupBuf(const QString& s, char* buf, int32_t size, bool bar)
{
    if (size <= 0)
        return 0;
    const int32_t room = size - 1;
    int32_t written = 0;
    TMarkupEncoder encoder(s, bar);
    while (!encoder.AtEnd()) {
        const TElement e = encoder.Next();
        const int32_t need = e.Wide ? std::max(4, e.Length) : e.Length;
        if (room - written < need)
            break;
        std::memcpy(buf + written, e.Bytes, size_t(e.Length));
        written += e.Length;
    }
    buf[written] = 0;
    return written;
}

QByteArray StrToMarkup(const QString& s, bool bar)
{
    if (s.isEmpty())
        return {};
    // No unit yields more than three bytes, so this leaves every character,
    // the last one too, the four bytes of room a wide character asks for.
    QByteArray out(6 * s.size() + 2, Qt::Uninitialized);
    out.resize(StrToMarkupBuf(s, out.data(), int32_t(out.size()), bar));
    return out;
}

QString MarkupToStr(const QByteArray& s, bool bar)
{
    if (s.isEmpty())
        return {};
    return DecodeHexEscapes(DecodeUtf8(s.constData(), s.constData() + s.size()), bar);
}

QString MarkupBufToStr(const char* p, bool bar)
{
    return DecodeHexEscapes(DecodeUtf8(p, p + std::strlen(p)), bar);
}

QString DecodeHexEscapes(const QString& s, bool bar)
{
    QString out = s;
    if (bar)
        out.replace(QLatin1String("^'"), QLatin1String("|"));
    DecodeHexEscapeKind(out, u'^', u';');
    DecodeHexEscapeKind(out, OldLead, OldTerminator);
    return out;
}

QByteArray DecodeHexEscapesA(const QByteArray& s)
{
    QByteArray out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype lead = s.indexOf(char(OldLead), i);
        if (lead < 0)
            break;
        out.append(s.constData() + i, lead - i);
        const int32_t value = DigitsAfterByte(s, lead);
        AppendUtf8Char(out, value < 0 ? 0xFFFF : uint32_t(value));
        // The search goes on after the escape, so a value that is itself
        // byte 30 cannot make it loop.
        i = std::min(lead + EscapeLength, s.size());
    }
    out.append(s.constData() + i, s.size() - i);
    return out;
}

QByteArray LegacyToUtf8(const QByteArray& s)
{
    constexpr int32_t LowestValue = 33;  // "!": no control character or space
    QByteArray out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const int32_t escaped = OldEscapeAt(s, i);
        if (escaped < 0) {
            out.append(ByteToUtf8(uint8_t(s[i])));
            ++i;
            continue;
        }
        uint32_t cp = uint32_t(std::max(escaped, LowestValue));
        i += EscapeLength;
        const int32_t following = QChar::isHighSurrogate(cp) ? OldEscapeAt(s, i) : -1;
        if (following >= 0 && QChar::isLowSurrogate(uint32_t(std::max(following, LowestValue)))) {
            SurrogatesToUcs4(char16_t(cp), char16_t(following), cp);
            i += EscapeLength;
        }
        if (QChar::isSurrogate(cp))
            out.append('?');
        else
            AppendUtf8Char(out, cp);
    }
    return out;
}
