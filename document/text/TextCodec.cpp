/*
 * Converts between UTF-16 text, UTF-8 and marked-up text. StrToMarkup takes one UTF-16 unit or
 * hexadecimal escape at a time, normalizes it, then escapes it, copies it or encodes it as UTF-8.
 * EscapeMarkup does the escaping alone on bytes. DecodeUtf8 and CaretCodeChar work in the reading
 * direction. No function keeps state between calls.
 */
#include "document/text/TextCodec.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The letters that may follow "^" in marked-up text as a caret code.
bool IsCaretCodeLetter(char16_t c)
{
    switch (c) {
    case u'"': case u'!': case u'#': case u'*': case u'+': case u'-': case u'.':
    case u'/': case u'@': case u'[': case u']': case u'_':
        return true;
    default:
        return false;
    }
}

// Runs before the escaping, so a line or paragraph separator is then handled as the CR or LF it
// turns into.
char16_t NormalizeSpecialChar(char16_t c)
{
    switch (c) {
    case 0x2000: return 0x2002;
    case 0x2001: return 0x2003;
    case 0x2011: return u'-';
    case 0x2028: return u'\r';
    case 0x2029: return u'\n';
    case 0x202F: return 0x2005;
    default: return c;
    }
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// "^" or byte 30, four hexadecimal digits, then ";" or byte 31.
bool ReadHexEscape(const QString& text, qsizetype i, char16_t& value)
{
    const char16_t lead = text[i].unicode();
    // The escape is six units long, so the terminator at i + 5 must exist before it is read.
    // "^0041;" gives U+0041; value is set on success alone.
    if ((lead != u'^' && lead != 0x1E) || i + 5 >= text.size())
        return false;
    const char16_t terminator = text[i + 5].unicode();
    if (terminator != u';' && terminator != 0x1F)
        return false;
    uint32_t result = 0;
    for (qsizetype k = 1; k <= 4; ++k) {
        const int digit = HexDigit(text[i + k].unicode());
        if (digit < 0)
            return false;
        result = result * 16 + uint32_t(digit);
    }
    value = char16_t(result);
    return true;
}

// Expects a valid code point; callers replace lone surrogates first. U+00E9 becomes C3 A9.
void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

namespace TextCodec {

char32_t DecodeUtf8(const uint8_t* bytes, int32_t available)
{
    if (available <= 0)
        return 0;
    const uint8_t lead = bytes[0];
    if (lead < 0x80)
        return lead;
    int32_t length;
    char32_t value;
    char32_t smallest;  // below it the sequence is over-long
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte cannot lead a sequence, nor can F8 and above.
        return Replacement;
    }
    // Checked before the loop, which reads up to bytes[length - 1].
    if (available < length)
        return Replacement;
    for (int32_t k = 1; k < length; ++k) {
        if (!IsContinuation(bytes[k]))
            return Replacement;
        value = (value << 6) | (bytes[k] & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 a two-byte sequence must reach, and is refused as
    // over-long.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return Replacement;
    return value;
}

QByteArray StrToMarkup(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2 + 2);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype at = i;
        char16_t c;
        if (ReadHexEscape(text, i, c)) {
            // A resolved character passes through the same branches as a typed one, so "^007B;"
            // comes out as "^[" and not as a bare brace.
            c = NormalizeSpecialChar(c);
            i += 6;
        } else {
            c = NormalizeSpecialChar(text[i].unicode());
            i += 1;
        }
        // At the end of the text next is 0, which is neither a code letter nor a low surrogate.
        const char16_t next = i < text.size() ? text[i].unicode() : 0;
        if (c == u'\n') {
            // A CR just before in the source has already been written, so CR LF does not gain a
            // second one.
            if (at == 0 || text[at - 1] != u'\r')
                out += '\r';
            out += '\n';
        } else if (c == u'\\') {
            out += "^/";
        } else if (c == u'{') {
            out += "^[";
        } else if (c == u'}') {
            out += "^]";
        } else if (c == u'^') {
            // An existing caret code is kept and its letter consumed here; otherwise the caret is
            // literal. "^[" stays as it is, while "^a" becomes a caret, a quotation mark and "a".
            if (IsCaretCodeLetter(next)) {
                out += '^';
                out += char(next);
                ++i;
            } else {
                out += "^\"";
            }
        } else if (c < 0x80) {
            out += char(c);
        } else if (IsHighSurrogate(c) && IsLowSurrogate(next)) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, Replacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// Unlike StrToMarkup, it takes a caret as literal even before a code letter, so applying it twice
// escapes twice.
QByteArray EscapeMarkup(const char* bytes, int32_t count)
{
    QByteArray out;
    out.reserve(count * 2);
    for (int32_t i = 0; i < count; ++i) {
        switch (bytes[i]) {
        case '^': out += "^\""; break;
        case '\\': out += "^/"; break;
        case '{': out += "^["; break;
        case '}': out += "^]"; break;
        default: out += bytes[i];
        }
    }
    return out;
}

char32_t CaretCodeChar(char32_t letter)
{
    // The cases cover the letters IsCaretCodeLetter accepts; keep the two lists in step.
    switch (letter) {
    case U'"': return U'^';
    case U'/': return U'\\';
    case U'[': return U'{';
    case U']': return U'}';
    case U'_': case U'.': case U'#': case U'@': return U' ';
    case U'*': return U'.';
    case U'+': return U'-';
    case U'-': case U'!': return 0;
    default: return letter;
    }
}

}  // namespace TextCodec
