#include "document/text/markup/MarkupRepair.h"

#include "core/text/Utf8.h"

#include <algorithm>
#include <vector>

namespace MarkupRepair {

namespace {

constexpr int32_t MaxEmptyAreaPasses = 64;  // each pass removes what the one before laid bare

char At(const QByteArray& s, qsizetype p)
{
    return p >= 0 && p < s.size() ? s[p] : '\0';
}

// The "{" of the opening whose parameters end at the "\" at end; -1 when
// another "\" or "}" comes first.
qsizetype OpeningEndingAt(const QByteArray& s, qsizetype end)
{
    for (qsizetype p = end - 1; p >= 0; --p) {
        if (s[p] == '{')
            return p;
        if (s[p] == '\\' || s[p] == '}')
            return -1;
    }
    return -1;
}

bool RemoveEmptyAreasOnce(QByteArray& s)
{
    bool again = false;
    QByteArray out;
    out.reserve(s.size());
    qsizetype copied = 0;
    for (qsizetype p = s.indexOf("\\\\"); p >= 0 && p + 3 < s.size(); p = s.indexOf("\\\\", p + 1)) {
        if (At(s, p + 3) != '}' || p < copied)
            continue;
        const char closing = s[p + 2];
        const qsizetype opening = OpeningEndingAt(s, p);
        if (opening < copied) {
            if (opening < 0) {
                out += s.mid(copied, p - copied);  // one "\" goes
                copied = p + 1;
            }
            continue;
        }
        const char letter = At(s, opening + 1);
        if (letter == closing && KeepsEmptyArea(letter))
            continue;
        out += s.mid(copied, opening - copied);
        if (letter != closing)
            out += s.mid(p + 1, 3) + s.mid(opening, p - opening + 1);
        else
            again = true;
        copied = p + 4;
    }
    if (copied == 0)
        return false;
    out += s.mid(copied);
    s = out;
    return again;
}

}  // namespace

bool KeepsEmptyArea(char letter)
{
    switch (letter) {
    case ' ': case 'L': case 'N': case 'R': case 'S': case 'T': case 'W':
        return true;
    default:
        return false;
    }
}

QByteArray RemoveEmptyAreas(QByteArray content)
{
    for (int pass = 0; pass < MaxEmptyAreaPasses && RemoveEmptyAreasOnce(content); ++pass) {
    }
    return content;
}

QByteArray RemoveStrayBackslashes(const QByteArray& content)
{
    QByteArray out;
    out.reserve(content.size());
    bool openingPending = false;
    for (qsizetype p = 0; p < content.size(); ++p) {
        const char b = content[p];
        if (b == '{')
            openingPending = true;
        if (b == '\\') {
            if (At(content, p + 2) == '}')
                openingPending = false;
            else if (openingPending)
                openingPending = false;
            else
                continue;
        }
        out += b;
    }
    return out;
}

namespace {

// One opening kept in the output: its letter, where its "{" and its "\"
// stand there.
struct TOpenArea {
    char letter;
    qsizetype start;
    qsizetype end;
    QByteArray reopen = {};  // a span opening written again after the closing
};

// Walks the braces with one stack of open areas, so that areas end in the
// order they began. An area still open when an outer one closes, or at the
// end, loses its opening (its content stays); a span is closed instead.
class TBalancer {
public:
    explicit TBalancer(const QByteArray& in) : FIn(in) { FOut.reserve(in.size() + 16); }

    QByteArray Run()
    {
        qsizetype p = 0;
        while (p < FIn.size()) {
            const char b = FIn[p];
            if (b == '{')
                p = Opening(p);
            else if (b == '\\')
                p = IsClosingAt(p) ? Closing(p) : p + 1;  // a backslash that begins nothing goes
            else if (b == '}')
                ++p;  // a brace that ends no closing goes
            else
                FOut += FIn[p++];
        }
        DropOpenings();
        return FOut;
    }

private:
    // The innermost open area of the letter; a span is looked for only
    // inside the innermost margin or footnote mark (spans in margin text
    // are counted apart, and a mark's number span is its own).
    qsizetype Find(char letter) const
    {
        for (qsizetype k = qsizetype(FStack.size()) - 1; k >= 0; --k) {
            const char open = FStack[size_t(k)].letter;
            if (open == letter)
                return k;
            if (letter == 'F' && (open == 'I' || open == 'O' || open == ' '))
                return -1;
        }
        return -1;
    }

    // A footnote mark never stands inside a span: the span closes before
    // it and opens again after it. The opening of the span.
    QByteArray CloseSpanAroundMark()
    {
        if (FStack.empty() || FStack.back().letter != 'F')
            return {};
        const TOpenArea span = FStack.back();
        FStack.pop_back();
        FOut += "\\F}";
        return FOut.mid(span.start, span.end - span.start + 1);
    }

    void CloseAbove(qsizetype k)
    {
        while (qsizetype(FStack.size()) - 1 > k) {
            const TOpenArea area = FStack.back();
            FStack.pop_back();
            if (area.letter == 'F')
                FOut += "\\F}";
            else
                FDropped.push_back(area);
        }
    }

    qsizetype Opening(qsizetype p)
    {
        const qsizetype end = FIn.indexOf('\\', p + 1);
        if (end < 0) {
            // No area can begin here or later: the rest is text.
            FOut += FIn.mid(p + 1).replace('{', QByteArray()).replace('}', QByteArray());
            return FIn.size();
        }
        const char letter = FIn[p + 1];
        if (!IsLetter(letter))
            return p + 1;  // "{{" and a "{" without a letter: the "{" goes
        // Parameters never hold a brace, and a "\" that begins a closing
        // ends none: such an opening gets empty parameters.
        const qsizetype nextOpening = FIn.indexOf('{', p + 1);
        const qsizetype nextClosing = FIn.indexOf('}', p + 1);
        const bool noParameters = At(FIn, end + 2) == '}' || (nextOpening >= 0 && nextOpening < end)
                                  || (nextClosing >= 0 && nextClosing < end);
        if (const qsizetype open = Find(letter); open >= 0 && letter != ' ') {
            if (letter != 'F')
                return noParameters ? p + 2 : end + 1;  // the second opening goes
            CloseAbove(open);
            FOut += "\\F}";
            FStack.pop_back();
        }
        const QByteArray reopen = letter == ' ' ? CloseSpanAroundMark() : QByteArray();
        const qsizetype start = FOut.size();
        if (noParameters) {
            FOut += '{';
            FOut += letter;
            FOut += '\\';
            FStack.push_back({letter, start, FOut.size() - 1, reopen});
            return p + 2;
        }
        FOut += FIn.mid(p, end - p + 1);
        FStack.push_back({letter, start, FOut.size() - 1, reopen});
        return end + 1;
    }

    bool IsClosingAt(qsizetype p) const
    {
        return At(FIn, p + 2) == '}' && IsLetter(At(FIn, p + 1));
    }

    // An area letter is one byte of ASCII (a byte of a UTF-8 sequence is
    // none) other than the bytes of the markup itself.
    static bool IsLetter(char letter)
    {
        return uint8_t(letter) < 0x80 && letter != '{' && letter != '}' && letter != '\\' && letter != '\0';
    }

    // p is the "\" of a closing.
    qsizetype Closing(qsizetype p)
    {
        const char letter = FIn[p + 1];
        const qsizetype open = Find(letter);
        if (open < 0) {
            if (letter == ' ')
                FOut += ' ';  // a footnote mark's closing: the space stays
            return p + 3;
        }
        CloseAbove(open);
        const QByteArray reopen = FStack.back().reopen;
        FStack.pop_back();
        FOut += '\\';
        FOut += letter;
        FOut += '}';
        if (!reopen.isEmpty()) {
            const qsizetype start = FOut.size();
            FOut += reopen;
            FStack.push_back({'F', start, FOut.size() - 1});
        }
        return p + 3;
    }

    void DropOpenings()
    {
        std::vector<TOpenArea> all = FDropped;
        all.insert(all.end(), FStack.begin(), FStack.end());
        std::sort(all.begin(), all.end(), [](const TOpenArea& a, const TOpenArea& b) { return a.start > b.start; });
        for (const TOpenArea& area : all)
            FOut.remove(area.start, area.end - area.start + 1);
    }

    const QByteArray& FIn;
    QByteArray FOut;
    std::vector<TOpenArea> FStack;
    std::vector<TOpenArea> FDropped;
};

}  // namespace

QByteArray BalanceAreas(const QByteArray& content)
{
    return TBalancer(content).Run();
}

QByteArray RemoveLoneLineFeeds(const QByteArray& content)
{
    QByteArray out;
    out.reserve(content.size());
    for (qsizetype p = 0; p < content.size(); ++p)
        if (content[p] != '\n' || (p > 0 && content[p - 1] == '\r'))
            out += content[p];
    return out;
}

QByteArray RemoveStrayFraming(const QByteArray& content)
{
    constexpr qsizetype Tail = 7;
    QByteArray out = content;
    for (qsizetype p = out.size() - 1; p >= 0 && p >= content.size() - Tail; --p)
        if (out[p] == '\x01')
            out.remove(p, 1);
    return out;
}

QByteArray EnsureFinalParagraphEnd(QByteArray content)
{
    if (content.endsWith("\r\n"))
        return content;
    if (content.endsWith('\r'))
        return content + '\n';
    if (content.endsWith('\n'))
        return content.chopped(1) + "\r\n";
    return content + "\r\n";
}

QByteArray RepairUtf8(const QByteArray& content)
{
    QByteArray out;
    out.reserve(content.size());
    const char* const begin = content.constData();
    const char* const end = begin + content.size();
    for (const char* p = begin; p < end;) {
        const uint8_t b = uint8_t(*p);
        if (b < 0x80) {
            out += *p++;
            continue;
        }
        if (IsValidUtf8Char(p, end)) {
            const int32_t length = DecodeUtf8Char(p, end).Length;
            out.append(p, length);
            p += length;
            continue;
        }
        // The lead (or stray continuation) byte and the continuation bytes
        // it announced that follow it go.
        const int32_t announced = b >= 0xFC ? 6 : b >= 0xF8 ? 5 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        ++p;
        for (int32_t k = 1; k < announced && p < end && (uint8_t(*p) & 0xC0) == 0x80; ++k)
            ++p;
    }
    return out;
}

namespace {

// The item "P" + number at the start of the parameters or after a "|":
// its offset, -1 when there is none.
qsizetype TemplateItem(const QByteArray& params)
{
    for (qsizetype p = 0; p < params.size(); ++p)
        if (params[p] == 'P' && (p == 0 || params[p - 1] == '|'))
            return p;
    return -1;
}

int32_t NumberAt(const QByteArray& s, qsizetype p, qsizetype& after)
{
    after = p;
    bool negative = false;
    if (At(s, after) == '-') {
        negative = true;
        ++after;
    }
    int64_t value = 0;
    const qsizetype digits = after;
    while (after < s.size() && s[after] >= '0' && s[after] <= '9' && value < 1000000000)
        value = value * 10 + (s[after++] - '0');
    if (after == digits)
        return 0;
    return int32_t(negative ? -value : value);
}

// params without a template item that names no existing template; withBar:
// the "|" after the item goes too.
QByteArray WithoutMissingTemplate(const QByteArray& params, const std::function<bool(int32_t)>& exists, bool withBar)
{
    const qsizetype item = TemplateItem(params);
    if (item < 0)
        return params;
    qsizetype after = 0;
    const int32_t id = NumberAt(params, item + 1, after);
    if (id <= 0 || exists(id))
        return params;
    qsizetype bar = params.indexOf('|', item);
    if (bar < 0)
        bar = params.size();
    else if (withBar)
        ++bar;
    return params.left(item) + params.mid(bar);
}

}  // namespace

QByteArray RemoveMissingTemplates(const QByteArray& content, const std::function<bool(int32_t)>& paraExists,
                                  const std::function<bool(int32_t)>& fontExists)
{
    QByteArray out;
    out.reserve(content.size());
    qsizetype copied = 0;
    for (qsizetype p = content.indexOf('{'); p >= 0; p = content.indexOf('{', p + 1)) {
        const char letter = At(content, p + 1);
        if (letter != 'P' && letter != 'F')
            continue;
        const qsizetype from = letter == 'P' ? p + 3 : p + 2;
        if (letter == 'P' && At(content, p + 2) != '\\')
            continue;
        const qsizetype to = content.indexOf('\\', from);
        if (to < 0)
            break;
        const QByteArray params = content.mid(from, to - from);
        const QByteArray kept = letter == 'P' ? WithoutMissingTemplate(params, paraExists, false)
                                              : WithoutMissingTemplate(params, fontExists, true);
        if (kept == params)
            continue;
        out += content.mid(copied, from - copied) + kept;
        copied = to;
    }
    out += content.mid(copied);
    return out;
}

}  // namespace MarkupRepair
