#include "core/markup/MarkupEscapes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view CaretCodeLetters = "\"!#*+-./@[]_";

// The escape letter of a byte that escaping replaces; 0 for any other byte.
char EscapeLetterOf(char16_t ch, bool bar)
{
    switch (ch) {
    case u'^': return EscapedCaretLetter;
    case u'\\': return '/';
    case u'{': return '[';
    case u'}': return ']';
    case u'|': return bar ? '\'' : 0;
    default: return 0;
    }
}

// Where a prefix of n bytes ends when its last element is cut short: a UTF-8
// sequence whose lead byte announces more bytes than the prefix holds loses
// its lead and continuation bytes.
size_t EndOfWholeElements(const char* p, size_t n)
{
    size_t lead = n;
    while (lead > 0 && n - lead < 6 && (uint8_t(p[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return n;
    --lead;
    const auto b = uint8_t(p[lead]);
    if (b >= 0xC0 && lead + size_t(MarkupCharLen(b)) > n)
        return lead;
    return n;
}

// One replace-all step of the caret-code reduction.
struct TPlainStep {
    std::string_view Old;
    std::string_view New;
    bool BarOnly = false;
};

// Each step replaces left to right in one pass and never looks at what it
// has written: a caret made from the escaped caret followed by a double quote
// stays a caret and a quote, where searching again from the start would eat
// the quote.
constexpr TPlainStep PlainSteps[] = {
    {"^-", ""}, {"^#", ""}, {"^@", ""}, {"^!", ""}, {"\x1D", ""},
    {"^[", "{"}, {"^]", "}"},
    {"^'", "|", true},
    {"^_", " "}, {"^.", " "},
    {"^*.", "."}, {"^*", "."},
    {"^+", "-"}, {"^/", "\\"}, {"^\"", "^"},
};

template <class TChar>
bool StartsWith(const TChar* p, size_t available, std::string_view ascii)
{
    if (available < ascii.size())
        return false;
    for (size_t k = 0; k < ascii.size(); ++k) {
        if (p[k] != TChar(uint8_t(ascii[k])))
            return false;
    }
    return true;
}

// Replaces in place; newText is never longer than oldText. Returns the new
// length.
template <class TChar>
size_t ReplaceShrinking(TChar* text, size_t length, const TPlainStep& step)
{
    size_t read = 0;
    size_t write = 0;
    while (read < length) {
        if (StartsWith(text + read, length - read, step.Old)) {
            for (const char c : step.New)
                text[write++] = TChar(uint8_t(c));
            read += step.Old.size();
        } else {
            text[write++] = text[read++];
        }
    }
    return write;
}

template <class TChar>
size_t CodesToPlain(TChar* text, size_t length, bool bar)
{
    for (const TPlainStep& step : PlainSteps) {
        if (!step.BarOnly || bar)
            length = ReplaceShrinking(text, length, step);
    }
    return length;
}

template <class TText>
TText CodesToPlainText(TText s, bool bar)
{
    if (s.isEmpty())
        return s;
    s.resize(qsizetype(CodesToPlain(s.data(), size_t(s.size()), bar)));
    return s;
}

char16_t Unit(char ch)
{
    return uint8_t(ch);
}

char16_t Unit(QChar ch)
{
    return ch.unicode();
}

void AppendAscii(QByteArray& out, char ch)
{
    out.append(ch);
}

void AppendAscii(QString& out, char ch)
{
    out.append(QLatin1Char(ch));
}

template <class TText>
TText Escaped(const TText& s, bool bar)
{
    TText out;
    out.reserve(2 * s.size());
    for (const auto ch : s) {
        const char letter = EscapeLetterOf(Unit(ch), bar);
        if (letter != 0) {
            AppendAscii(out, '^');
            AppendAscii(out, letter);
        } else {
            out.append(ch);
        }
    }
    return out;
}

}  // namespace

bool IsCaretCodeLetter(char16_t ch)
{
    return ch != 0 && ch < 128 && CaretCodeLetters.find(char(ch)) != std::string_view::npos;
}

char16_t CaretCodeChar(uint8_t letter)
{
    switch (letter) {
    case '"': return u'^';
    case '/': return u'\\';
    case '[': return u'{';
    case ']': return u'}';
    case '_':
    case '.':
    case '#':
    case '@': return u' ';
    case '*': return u'.';
    case '+': return u'-';
    case '-':
    case '!': return 0;
    default: return letter;
    }
}

int32_t MarkupCharLen(uint8_t b)
{
    if (b == '^')
        return 2;
    if (b >= 0xC0 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF7)
        return 4;
    if (b >= 0xF8 && b <= 0xFB)
        return 5;
    if (b >= 0xFC && b <= 0xFE)
        return 6;
    return 1;
}

bool PrecededByGS(const QByteArray& p, int32_t pos)
{
    return pos > 0 && pos <= p.size() && p[pos - 1] == GroupSeparator;
}

void EscapeMarkupBufA(char* buf, int32_t size, bool bar)
{
    if (size <= 0)
        return;
    const auto room = size_t(size - 1);
    const size_t length = std::find(buf, buf + room, '\0') - buf;
    // How much of the text fits once escaped: an escape that would only half
    // fit is left out whole.
    size_t taken = 0;
    size_t written = 0;
    while (taken < length) {
        const size_t need = EscapeLetterOf(uint8_t(buf[taken]), bar) != 0 ? 2 : 1;
        if (written + need > room)
            break;
        written += need;
        ++taken;
    }
    // A text that fills the buffer without its NUL was cut before it came.
    if (taken < length || buf[length] != 0) {
        const size_t whole = EndOfWholeElements(buf, taken);
        written -= taken - whole;  // the bytes left out were never escapes
        taken = whole;
    }
    // Escaping only lengthens, so writing from the end backwards never
    // overwrites a byte not yet read.
    buf[written] = 0;
    size_t to = written;
    for (size_t from = taken; from > 0;) {
        const char ch = buf[--from];
        const char letter = EscapeLetterOf(uint8_t(ch), bar);
        if (letter != 0) {
            buf[--to] = letter;
            buf[--to] = '^';
        } else {
            buf[--to] = ch;
        }
    }
}

QByteArray EscapeMarkupA(const QByteArray& s, bool bar)
{
    return Escaped(s, bar);
}

QString EscapeMarkup(const QString& s)
{
    return Escaped(s, false);
}

void MarkupCodesToPlainBufA(char* buf, bool bar)
{
    buf[CodesToPlain(buf, std::strlen(buf), bar)] = 0;
}

QByteArray MarkupCodesToPlainA(const QByteArray& s, bool bar)
{
    return CodesToPlainText(s, bar);
}

QString MarkupCodesToPlain(const QString& s, bool bar)
{
    return CodesToPlainText(s, bar);
}

QByteArray RtfEncodeText(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (const QChar qc : s) {
        const char16_t ch = qc.unicode();
        const char letter = ch == u'^' ? 0 : EscapeLetterOf(ch, false);
        if (letter != 0)
            out.append('^').append(letter);
        else if (ch > 254)
            out.append("\\u").append(QByteArray::number(ch)).append(" ?");
        else
            out.append(char(ch));
    }
    return out;
}
