/*
 * Decides which characters and caret codes belong to words, and strips the rest from marked-up
 * UTF-8 text in place. From 32 up, a character is looked up in the exclude list, then in the
 * include list, and only then by the built-in rule: a table below 256, the Unicode category above.
 * Caret codes take the same steps, ending in a fixed set of letters. KeepReferenceableChars
 * applies both tests over a whole buffer; the blank and trim routines use neither.
 */
#include "core/text/WordChars.h"

#include "core/markup/MarkupEscapes.h"
#include "core/text/UnicodeText.h"
#include "core/text/Utf8.h"

#include <array>
#include <string_view>

namespace {

constexpr std::u16string_view NonWordLatin1 = u"\"!(),.:;<>?[]{}\u00AB\u00BB\u00A1\u00BF\u00A4\u00A6\u00B6\u0090";

// Caret codes that belong to words whatever the lists say: the escaped
// caret, "^*" (full stop), "^+" (hyphen), "^." and "^_" (spaces), "^/".
constexpr std::string_view WordCodeLetters = "\"*+./_";

bool IsWordCodeLetter(char letter)
{
    return letter != 0 && WordCodeLetters.find(letter) != std::string_view::npos;
}

// Whether a character is a word character below 256, as a table: texts
// are made plain character by character, and a search through the list of
// non-word characters for each of them showed in every long refresh.
constexpr std::array<bool, 256> Latin1WordChars = [] {
    std::array<bool, 256> word{};
    // Entries 0 to 27 keep the false of the initialiser. 28 to 31 become true, but
    // IsReferenceableCharEx refuses them before it reaches the table.
    for (char16_t cp = 28; cp < 256; ++cp)
        word[cp] = NonWordLatin1.find(cp) == std::u16string_view::npos;
    return word;
}();

// A plain pass: the lists are short, and a call into the string search per
// character of a text made plain cost more than the comparisons.
bool IsListedChar(char16_t ch, const QString& list)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(list.constData());
    const qsizetype n = list.size();
    // A unit after "^" is the letter of a code, so the scan goes on past it: "*" is not found in
    // "^*," but is found in "^**", at the third unit.
    for (qsizetype i = 0; i < n; ++i)
        if (units[i] == ch && (i == 0 || units[i - 1] != u'^'))
            return true;
    return false;
}

bool IsListedCode(char letter, const QString& list)
{
    // Through uint8_t, so that a byte above 127 becomes a unit from 128 to 255 instead of being
    // sign-extended.
    const char16_t code[] = {u'^', char16_t(uint8_t(letter))};
    return list.contains(QStringView(code, 2));
}

bool IsWordCategory(TUnicodeCategory category)
{
    // Consulted only from 256 up, so U+2074 (superscript four, No) is refused here while U+00B2
    // (superscript two) passes by the table.
    switch (category) {
    case TUnicodeCategory::Lu:
    case TUnicodeCategory::Ll:
    case TUnicodeCategory::Lt:
    case TUnicodeCategory::Lm:
    case TUnicodeCategory::Lo:
    case TUnicodeCategory::Nd:
    case TUnicodeCategory::Mn:
    case TUnicodeCategory::Mc:
    case TUnicodeCategory::Me:
    case TUnicodeCategory::Sm:
    case TUnicodeCategory::Sc:
    case TUnicodeCategory::Sk:
    case TUnicodeCategory::So:
    case TUnicodeCategory::Co:
        return true;
    default:
        return false;
    }
}

bool IsBlank(char b)
{
    // LF is not a blank here, unlike in IsTrimChar: FirstWordA takes "a\nb" as one word.
    return b == ' ' || b == '\r' || b == '\t' || b == GroupSeparator;
}

}  // namespace

bool IsReferenceableChar(uint32_t cp)
{
    if (cp < 28)
        return false;
    if (cp < 256)
        return Latin1WordChars[cp];
    return IsWordCategory(GeneralCategory(cp));
}

bool IsReferenceableCharEx(uint32_t cp, const QString& exclude, const QString& include)
{
    if (cp > 0xFFFF) {
        const QString text = Ucs4ToStr(cp);
        if (exclude.contains(text))
            return false;
        if (include.contains(text))
            return true;
        return IsReferenceableChar(cp);
    }
    if (cp < 32)
        return false;
    if (IsListedChar(char16_t(cp), exclude))
        return false;
    if (IsListedChar(char16_t(cp), include))
        return true;
    return IsReferenceableChar(cp);
}

bool IsReferenceableCode(char letter, const QString& exclude, const QString& include)
{
    if (IsListedCode(letter, exclude))
        return false;
    if (IsListedCode(letter, include))
        return true;
    return IsWordCodeLetter(letter);
}

void KeepReferenceableChars(QByteArray& buf, const QString& exclude, const QString& include, int32_t flags)
{
    const qsizetype length = buf.size();
    // Reading and writing share the buffer: each step writes at most as many bytes as it reads, so
    // write never overtakes read.
    char* p = buf.data();
    qsizetype read = 0;
    qsizetype write = 0;
    while (read < length) {
        const char b = p[read];
        // Must come before the character test, which refuses everything below 32 and would drop
        // the separator whatever the flag says.
        if (b == GroupSeparator) {
            if (flags & krKeepSeparator)
                p[write++] = b;
            ++read;
            continue;
        }
        if (b == '^') {
            if (read + 1 >= length)
                break;
            const char letter = p[read + 1];
            read += 2;
            const bool dropped = letter == '-' && (flags & krDropSoftHyphen);
            // The fixed letters are tested before the lists, so excluding "^*" does not remove it
            // here, although IsReferenceableCode alone would answer no.
            if (dropped || !(IsWordCodeLetter(letter) || IsReferenceableCode(letter, exclude, include)))
                continue;
            if (letter == '.' || letter == '_') {
                p[write++] = ' ';
            } else {
                p[write++] = '^';
                p[write++] = letter;
            }
            continue;
        }
        const int32_t charLength = MarkupCharLen(uint8_t(b));
        if (read + charLength > length)
            break;
        if (IsReferenceableCharEx(Utf8CharToUcs4(p + read, p + read + charLength), exclude, include)) {
            for (int32_t k = 0; k < charLength; ++k)
                p[write++] = p[read + k];
        }
        read += charLength;
    }
    // With empty lists and no flags, "a^.b, c" shrinks from 7 bytes to the 5 of "a b c".
    buf.truncate(write);
}

bool IsTrimChar(uint32_t cp)
{
    return cp == ' ' || cp == '\r' || cp == '\t' || cp == uint32_t(GroupSeparator) || cp == '\n';
}

QByteArray FirstWordA(const QByteArray& s)
{
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    // Stops at the blank after the word: "  ab c" gives "  ab". A text of blanks alone comes back
    // whole.
    while (i < s.size() && !IsBlank(s[i]))
        ++i;
    return s.left(i);
}

bool ContainsBlankA(const QByteArray& s)
{
    for (const char b : s) {
        if (IsBlank(b))
            return true;
    }
    return false;
}
