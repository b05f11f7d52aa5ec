#include "core/search/SearchCodes.h"

#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/numbers/NumberParsing.h"
#include "core/text/Utf8.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

struct TWildcard {
    char Byte;
    char Letter;
};

constexpr TWildcard SearchCodeLetters[] = {
    {1, '?'}, {2, 'd'}, {3, '1'}, {4, 'A'}, {5, 'B'}, {6, 'b'},
    {7, 'R'}, {8, 'L'}, {11, 'G'}, {12, 'F'}, {14, 'S'}, {15, 'w'},
};

// Typed code letter and the marked-up text it stands for. U+0085 is written
// per form, so it is not here.
struct TCharCode {
    char Letter;
    std::string_view Markup;
};

constexpr TCharCode CharCodes[] = {
    {'p', "\r\n"}, {'l', "\r"}, {'t', "\t"}, {':', "\x1D"},
    {'_', "^+"}, {'s', "^_"}, {'.', "^."}, {'*', "^*"}, {'-', "^-"},
    {'!', "^!"}, {'=', "^@"}, {'#', "^#"},
};

constexpr char16_t NextLineChar = 0x85;

char WildcardByte(char16_t letter)
{
    for (const TWildcard& w : SearchCodeLetters) {
        if (char16_t(w.Letter) == letter)
            return w.Byte;
    }
    return 0;
}

char WildcardLetter(char16_t byte)
{
    for (const TWildcard& w : SearchCodeLetters) {
        if (char16_t(w.Byte) == byte)
            return w.Letter;
    }
    return 0;
}

const TCharCode* CharCodeOf(char16_t letter)
{
    for (const TCharCode& c : CharCodes) {
        if (char16_t(c.Letter) == letter)
            return &c;
    }
    return nullptr;
}

char16_t Unit(char ch)
{
    return uint8_t(ch);
}

char16_t Unit(QChar ch)
{
    return ch.unicode();
}

void AppendAscii(QByteArray& out, std::string_view text)
{
    out.append(text.data(), qsizetype(text.size()));
}

void AppendAscii(QString& out, std::string_view text)
{
    out.append(QLatin1StringView(text.data(), qsizetype(text.size())));
}

void AppendNextLine(QByteArray& out)
{
    out.append("\xC2\x85");
}

void AppendNextLine(QString& out)
{
    out.append(QChar(NextLineChar));
}

bool IsEscapedCaretAt(const auto& s, qsizetype i)
{
    return i + 1 < s.size() && Unit(s[i]) == u'^' && Unit(s[i + 1]) == u'"';
}

// The marked-up form of the typed code "^" + letter; false when the letter
// makes no code.
template <class TText>
bool AppendTypedCode(TText& out, char16_t letter, bool codes)
{
    if (const char byte = codes ? WildcardByte(letter) : 0) {
        AppendAscii(out, std::string_view(&byte, 1));
    } else if (letter == u'n') {
        AppendNextLine(out);
    } else if (const TCharCode* code = CharCodeOf(letter)) {
        AppendAscii(out, code->Markup);
    } else {
        return false;
    }
    return true;
}

// Step over escaped text turning typed codes into their marked-up forms. A
// typed code is now the escaped caret followed by its letter. One pass,
// left to right, never looking at what it wrote: "^^p" is a literal caret and
// a "p", not a caret and a paragraph end.
template <class TText>
TText TypedCodesToMarkup(const TText& s, bool codes)
{
    TText out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (!IsEscapedCaretAt(s, i)) {
            const qsizetype length = Unit(s[i]) == u'^' ? std::min<qsizetype>(2, s.size() - i) : 1;
            out.append(s.sliced(i, length));
            i += length;
            continue;
        }
        if (i + 2 >= s.size())
            break;  // a caret at the very end introduces nothing
        if (IsEscapedCaretAt(s, i + 2)) {
            AppendAscii(out, "^\"");
            i += 4;
            continue;
        }
        if (AppendTypedCode(out, Unit(s[i + 2]), codes)) {
            i += 3;
        } else {
            AppendAscii(out, "^\"");  // a literal caret; the letter is text of its own
            i += 2;
        }
    }
    return out;
}

// The 8-bit character codes: "^" + one or more hex digits + ";".
QByteArray DecodeCharCodesA(const QByteArray& s)
{
    constexpr uint32_t Beyond = 0x110000;  // any value past Unicode: written as U+FFFD
    QByteArray out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype end = i + 1;
        uint32_t value = 0;
        if (s[i] == '^') {
            for (; end < s.size() && HexDigitValue(uint8_t(s[end])) >= 0; ++end)
                value = std::min(value * 16 + uint32_t(HexDigitValue(uint8_t(s[end]))), Beyond);
        }
        if (end > i + 1 && end < s.size() && s[end] == ';') {
            out.append(Ucs4ArrayToUtf8(std::span<const uint32_t>(&value, 1)));
            i = end + 1;
        } else {
            out.append(s[i]);
            ++i;
        }
    }
    return out;
}

// The marked-up elements the reverse direction rewrites, per form.
template <class TText>
bool ReverseElement(const TText& s, qsizetype& i, TText& out, bool byteForm)
{
    const char16_t ch = Unit(s[i]);
    const char16_t next = i + 1 < s.size() ? Unit(s[i + 1]) : 0;
    if (ch == u'^') {
        const char* typed = nullptr;
        switch (next) {
        case u'[': typed = "{"; break;
        case u']': typed = "}"; break;
        case u'/': typed = "\\"; break;
        case u'\'': typed = byteForm ? "|" : nullptr; break;
        case u'_': typed = "^s"; break;
        case u'+': typed = "^_"; break;
        case u'@': typed = "^="; break;
        case u'"': typed = byteForm ? "^^" : "^"; break;
        default: break;
        }
        if (typed == nullptr)
            return false;
        AppendAscii(out, typed);
        i += 2;
        return true;
    }
    if (ch == u'\r' && next == u'\n') {
        AppendAscii(out, "^p");
        i += 2;
        return true;
    }
    const char wildcard[] = {'^', WildcardLetter(ch), 0};
    const char* typed = ch == u'\r' ? "^l"
        : ch == u'\t'              ? "^t"
        : ch == 29                 ? "^:"
        : wildcard[1] != 0         ? wildcard
                                   : nullptr;
    if (typed == nullptr)
        return false;
    AppendAscii(out, typed);
    i += 1;
    return true;
}

template <class TText>
TText MarkupToTyped(const TText& s, bool byteForm)
{
    TText out;
    out.reserve(s.size() * 2);
    qsizetype i = 0;
    while (i < s.size()) {
        if (ReverseElement(s, i, out, byteForm))
            continue;
        const char16_t ch = Unit(s[i]);
        if (byteForm && ch == 0xC2 && i + 1 < s.size() && Unit(s[i + 1]) == 0x85) {
            AppendAscii(out, "^n");
            i += 2;
        } else if (!byteForm && ch == NextLineChar) {
            AppendAscii(out, "^n");
            i += 1;
        } else {
            // A caret code the user types as it is stored ("^." and others)
            // stays whole, so its letter is never read as an element.
            const qsizetype length = ch == u'^' ? std::min<qsizetype>(2, s.size() - i) : 1;
            out.append(s.sliced(i, length));
            i += length;
        }
    }
    return out;
}

constexpr std::u16string_view AreaMarkLetters = u"iIoOcCqQeE";

// The PCRE class of a wildcard control byte; empty for the wildcards that
// stay control bytes (areas and objects are matched by their marks).
QString WildcardClass(char16_t byte)
{
    switch (byte) {
    case 1: return u"."_qs;
    case 2: return u"\\W"_qs;
    case 3: return u"\\p{N}"_qs;
    case 4: return u"\\p{L}"_qs;
    case 5: return u"\\p{Lu}"_qs;
    case 6: return u"\\p{Ll}"_qs;
    case 15: return u"\\p{Z}"_qs;
    default: return QString();
    }
}

void AppendRegExChar(QString& r, char16_t ch, bool codes)
{
    const QString cls = codes ? WildcardClass(ch) : QString();
    if (cls.isEmpty())
        r.append(QChar(ch));
    else
        r.append(cls);
}

// A wildcard letter as typed after "\^": the letters that are special in a
// pattern come escaped ("\^\?").
qsizetype TypedWildcardAt(QStringView rest, char16_t& byte)
{
    for (const TWildcard& w : SearchCodeLetters) {
        const QString typed = RegExEscapeChar(QLatin1Char(w.Letter));
        if (rest.startsWith(typed)) {
            byte = char16_t(uint8_t(w.Byte));
            return typed.size();
        }
    }
    return 0;
}

// rest follows a typed "\^": appends what the code stands for and returns
// how many units of rest it took. An unknown code keeps "\^" (a literal
// caret) and takes nothing, so its letter is read as a unit of its own.
qsizetype AppendRegExCode(QString& r, QStringView rest, bool codes, bool caseSensitive)
{
    const char16_t letter = rest.isEmpty() ? 0 : rest[0].unicode();
    if (rest.startsWith(u"\\^")) {
        r.append(u"\\^\""_qs);
        return 2;
    }
    char16_t byte = 0;
    if (const qsizetype length = codes ? TypedWildcardAt(rest, byte) : 0) {
        const QString cls = WildcardClass(byte);
        r.append(cls.isEmpty() ? QString(QChar(byte)) : cls);
        return length;
    }
    switch (letter) {
    case u'.': r.append(u"\\^\\."_qs); return 1;
    case u'*': r.append(u"\\^\\*"_qs); return 1;
    case u'n': r.append(QChar(NextLineChar)); return 1;
    case u'p': r.append(u"\\n"_qs); return 1;
    case u't': r.append(u"\\t"_qs); return 1;
    default: break;
    }
    if (codes && !caseSensitive && letter != 0 && AreaMarkLetters.find(letter) != std::u16string_view::npos) {
        r.append(u"(?-i)\\^"_qs + QChar(letter) + u"(?i)"_qs);
        return 1;
    }
    r.append(u"\\^"_qs);
    return 0;
}

}  // namespace

void SearchCodesToMarkupBufA(char* buf, int32_t size, bool codes)
{
    if (size <= 0)
        return;
    const QByteArray markup = SearchCodesToMarkupA(QByteArray(buf, qsizetype(strnlen(buf, size_t(size)))), codes);
    // Whole elements only: never a caret without its letter or part of a
    // UTF-8 sequence.
    const qsizetype room = std::min<qsizetype>(markup.size(), size - 1);
    qsizetype length = 0;
    while (length < room && length + MarkupCharLen(uint8_t(markup[length])) <= room)
        length += MarkupCharLen(uint8_t(markup[length]));
    std::memcpy(buf, markup.constData(), size_t(length));
    buf[length] = 0;
}

QByteArray SearchCodesToMarkupA(const QByteArray& s, bool codes)
{
    return TypedCodesToMarkup(EscapeMarkupA(DecodeCharCodesA(s), false), codes);
}

QString SearchCodesToMarkup(const QString& s, bool codes)
{
    return TypedCodesToMarkup(EscapeMarkup(DecodeHexEscapes(s, false)), codes);
}

QByteArray MarkupToSearchCodesA(const QByteArray& s)
{
    return MarkupToTyped(s, true);
}

QString MarkupToSearchCodes(const QString& s)
{
    return MarkupToTyped(s, false);
}

QString SearchCodesToRegEx(const QString& s, bool codes, bool caseSensitive)
{
    // One pass, left to right, in units: an escaped character ("\\" too) is
    // one unit, so a typed "\\^p" stays an escaped backslash before a
    // literal "^p" instead of turning into a code that was never typed.
    QString r;
    r.reserve(s.size() * 2);
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t ch = s[i].unicode();
        if (ch != u'\\' || i + 1 >= s.size()) {
            AppendRegExChar(r, ch, codes);
            ++i;
        } else if (s[i + 1] != u'^') {
            r.append(s.sliced(i, 2));
            i += 2;
        } else {
            i += 2 + AppendRegExCode(r, QStringView(s).sliced(i + 2), codes, caseSensitive);
        }
    }
    return r;
}

QString MarkupToRegEx(const QString& s, bool caseSensitive)
{
    return SearchCodesToRegEx(MarkupToSearchCodes(s), true, caseSensitive);
}

bool HasCaseCodes(const QString& s, bool regExForm)
{
    const QString prefix = regExForm ? u"\\^"_qs : u"^/^\""_qs;
    for (const char16_t letter : AreaMarkLetters) {
        if (s.contains(prefix + QChar(letter)))
            return true;
    }
    return false;
}

QString RegExEscapeChar(QChar ch)
{
    static constexpr std::u16string_view Special = u"[]\\^$.|?*+()";
    if (Special.find(ch.unicode()) != std::u16string_view::npos)
        return QString(u'\\') + ch;
    return QString(ch);
}

char FindModeFromCommand(int32_t command, int64_t lParam, char current, char defaultMode)
{
    static constexpr std::string_view FirstOfPair = "ABDJPS";
    const bool first = current != 0 && FirstOfPair.find(current) != std::string_view::npos;
    switch (command) {
    case 112: return first ? 'B' : 'L';
    case 113: return first ? 'S' : 'R';
    case 114: return first ? 'D' : 'C';
    case 115: break;
    default: return defaultMode;
    }
    if (lParam == 2)
        return 'A';
    static constexpr std::string_view Pairs = "BLLBCDDCIJJIOPPORSSR";
    for (size_t k = 0; k + 1 < Pairs.size(); k += 2) {
        if (Pairs[k] == current)
            return Pairs[k + 1];
    }
    return defaultMode;
}
