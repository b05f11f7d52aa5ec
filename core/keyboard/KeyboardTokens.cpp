/*
 * Reads one character at a time from a layout line, decoding escapes and surrogate pairs into code
 * points and moving pos past what was used.
 */
#include "core/keyboard/KeyboardTokens.h"

namespace {

constexpr char16_t AcuteEscape = 0x00B4;  // 4 hex digits follow
constexpr char16_t GraveEscape = 0x0060;  // 5 hex digits follow

int HexDigitsOf(char16_t escape)
{
    return escape == AcuteEscape ? 4 : escape == GraveEscape ? 5 : 0;
}

bool ReadHex(const QString& text, qsizetype from, int digits, char32_t& code)
{
    // The full count of digits must fit in the text; on failure code may hold a partial value,
    // which the caller discards.
    if (from + digits > text.size())
        return false;
    code = 0;
    for (int i = 0; i < digits; ++i) {
        const char16_t c = text[from + i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        code = code * 16 + char32_t(digit);
    }
    return true;
}

}  // namespace

char32_t ReadKeyboardToken(const QString& text, qsizetype& pos)
{
    if (pos >= text.size())
        return 0;
    const char16_t c = text[pos].unicode();
    if (const int digits = HexDigitsOf(c); digits > 0) {
        char32_t code = 0;
        // "´0041" gives "A" and moves pos by 5; without its digits the escape falls through as an
        // ordinary character.
        if (ReadHex(text, pos + 1, digits, code)) {
            pos += 1 + digits;
            return code;
        }
    }
    if (QChar::isHighSurrogate(c) && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
        pos += 2;
        return QChar::surrogateToUcs4(c, text[pos - 1].unicode());
    }
    ++pos;
    return c;
}

char32_t ReadLayoutToken(const QString& text, qsizetype& pos)
{
    const char32_t code = ReadKeyboardToken(text, pos);
    // The 0 for the end of text also becomes "!", so an exhausted text has to be noticed through
    // pos.
    return code < 32 ? U'!' : code;
}
