/*
 * Sorts bytes into separators, word letters, siglum letters and delimiters, and reads the
 * bracketed codes: CodeAt cuts a code out and tells where to go on, TypeCodeLetters says whether
 * it switches the type. Nothing here holds state. The text writer counts words by the same classes
 * that LineWords forms them by, so a byte moved to another class changes both.
 */
#include "convert/vrna/VrnaCharSets.h"

namespace vrna {

bool IsSeparator(uint8_t c)
{
    switch (c) {
    case '\n': case '\r': case ' ': case '!': case '"': case '\'': case '(': case ')': case ',': case '.':
    case ':': case ';': case '?': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

static bool VrnaIsAsciiLetter(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The Greek ranges leave out 174 and 175, the code brackets. Braces fall inside them and are
// separators too; LineWords asks IsSeparator first, so a brace still ends a word there.
bool IsWordLetter(uint8_t c, bool greekText)
{
    if (VrnaIsAsciiLetter(c))
        return true;
    if (!greekText)
        return false;
    // The letters of the legacy Greek fonts sit on these bytes.
    return (c >= 1 && c <= 6) || c == 11 || c == 12 || (c >= 14 && c <= 26) || (c >= 28 && c <= 31) || c == '$' ||
           c == '&' || c == '\\' || (c >= 94 && c <= 173) || c >= 176;
}

bool IsSiglumLetter(uint8_t c, bool greekSigla)
{
    if (VrnaIsAsciiLetter(c) || (c >= 224 && c <= 235))
        return true;
    if (!greekSigla)
        return false;
    return (c >= 18 && c <= 20) || (c >= 22 && c <= 25) || c == 28 || c == 29 || c == 31 || c == '#' || c == '$' ||
           c == '&' || c == '\\' || c == '|' || c == 127 || c == 128 || c == 130 || c == 131 || c == 133 ||
           c == 134 || c == 238;
}

bool IsDelimiter(uint8_t c)
{
    return c == ' ' || c == '\r' || c == '\t' || c == 29;
}

bool TypeCodeLetters(QByteArrayView code, QByteArray& letters)
{
    struct TVrnaTypeCode {
        const char* Code;
        const char* Letters;
    };
    static constexpr TVrnaTypeCode codes[] = {
        {"SSNO", ""},     {"SSFE", "b+"},       {"SSNE", "b+"},     {"SSFU", "b+"},    {"SSUN", "b+|u+"},
        {"SSFN", "i+"},   {"SSHO", "s70|h-30"}, {"SSTI", "s70|h30"}, {"SSBL", "b+|i+"},
    };
    // first(4) needs four bytes to be there. On false, letters keeps its old value, so it means
    // something only after true.
    if (code.size() < 4)
        return false;
    for (const TVrnaTypeCode& t : codes) {
        if (code.first(4) == QByteArrayView(t.Code)) {
            letters = t.Letters;
            return true;
        }
    }
    return false;
}

QByteArray CodeAt(const QByteArray& text, int32_t pos, int32_t& after)
{
    // For "«a«b»c»" at pos 0 the depth goes 1, 2, 1, 0; the loop stops at index 6, the code is
    // "a«b»c" and after is 7.
    int32_t depth = 0;
    int32_t i = pos;
    for (; i < text.size(); ++i) {
        const auto c = uint8_t(text[i]);
        if (c == CodeOpen)
            ++depth;
        else if (c == CodeClose && --depth == 0)
            break;
    }
    // A code that is never closed runs to the end of the text, and after is then the text's size,
    // so a caller's loop still ends.
    after = i < text.size() ? i + 1 : i;
    return text.mid(pos + 1, i - pos - 1);
}

}  // namespace vrna
