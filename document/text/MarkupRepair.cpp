/*
 * Repairs text whose area tags, line ends, UTF-8 or template numbers are damaged. The public
 * functions are separate passes that return a repaired copy and keep nothing between calls. Empty
 * areas are removed in repeated rounds, since one removal can empty the area around it. Balancing
 * is the one pass with state of its own: an object made for a single call copies the input
 * forward, remembers which openings still wait for a closing, and at the end takes out those that
 * never got one.
 */
#include "document/text/MarkupRepair.h"

#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace MarkupRepair {

namespace {

constexpr int32_t MaxEmptyAreaPasses = 64;  // each pass removes what the one before laid bare

// A position out of range reads as '\0', which equals no markup byte, so looking ahead near the
// end needs no check of its own.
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

// Looks for "\\" followed by a letter and "}": the first "\" may end an opening, the second begins
// a closing. The result tells whether an area was removed, not whether s changed.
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
            // The first "\" ends no opening here, so it is surplus: "a\\B}" becomes "a\B}".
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
        // Two different tags with nothing between them change places instead of going: "{B\\I}"
        // becomes "\I}{B\", so neither area loses a tag.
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

// An area whose letter is missing from this list is deleted together with its parameters as soon
// as it holds nothing.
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
    // "{B\{I\\I}\B}" becomes "{B\\B}" in the first pass and empty in the second; the third removes
    // nothing and ends the loop.
    for (int pass = 0; pass < MaxEmptyAreaPasses && RemoveEmptyAreasOnce(content); ++pass) {
    }
    return content;
}

QByteArray RemoveStrayBackslashes(const QByteArray& content)
{
    QByteArray out;
    out.reserve(content.size());
    // A "\" stays when it begins a closing or is the first one after a "{". In "{B\a\b\B}" the
    // second is neither, which gives "{B\ab\B}".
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

// One opening kept in the output: where its "{" and its "\" stand there.
struct TOpenArea {
    qsizetype start;
    qsizetype end;
};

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
            else if (b == '}')
                p = Closing(p);
            else
                FOut += FIn[p++];
        }
        DropUnclosed();
        return FOut;
    }

private:
    std::vector<TOpenArea>& Stack(char letter) { return FOpen[uint8_t(letter)]; }

    qsizetype Opening(qsizetype p)
    {
        const qsizetype end = FIn.indexOf('\\', p + 1);
        if (end < 0) {
            // No area can begin here or later: the rest is text.
            FOut += FIn.mid(p + 1).replace('{', QByteArray()).replace('}', QByteArray());
            return FIn.size();
        }
        const char letter = FIn[p + 1];
        if (letter == '{' || letter == '}' || letter == '\\')
            return p + 1;  // "{{" and a "{" without a letter: the "{" goes
        // Parameters never hold a brace, and a "\" that begins a closing
        // ends none: such an opening gets empty parameters.
        const qsizetype nextOpening = FIn.indexOf('{', p + 1);
        const qsizetype nextClosing = FIn.indexOf('}', p + 1);
        // With "{Babc\B}" the next "\" already belongs to the closing. The opening is written as
        // "{B\" and reading goes on after the letter, so "abc" survives as content: "{B\abc\B}".
        const bool noParameters = At(FIn, end + 2) == '}' || (nextOpening >= 0 && nextOpening < end)
                                  || (nextClosing >= 0 && nextClosing < end);
        if (!Stack(letter).empty() && letter != ' ') {
            // An area does not nest in one of its own letter, except for the space. A second F
            // ends the span before it and takes its place; for other letters the first opening
            // stays in force.
            if (letter != 'F') {
                return noParameters ? p + 2 : end + 1;  // the second opening goes
            }
            CloseSpan();
        }
        if (letter == 'I' || letter == 'O') {
            FSavedSpans.push_back(std::move(Stack('F')));
            Stack('F').clear();
        }
        const qsizetype start = FOut.size();
        if (noParameters) {
            FOut += '{';
            FOut += letter;
            FOut += '\\';
            Stack(letter).push_back({start, FOut.size() - 1});
            return p + 2;
        }
        FOut += FIn.mid(p, end - p + 1);
        Stack(letter).push_back({start, FOut.size() - 1});
        return end + 1;
    }

    void CloseSpan()
    {
        // Taking the opening off the stack matters as much as writing the closing: what stays
        // there is cut out of the output at the end.
        FOut += "\\F}";
        Stack('F').pop_back();
    }

    // p is a "}"; its closing's "\" was copied two bytes before.
    qsizetype Closing(qsizetype p)
    {
        // The output must still end with this "\" and letter, or the chop below would cut other
        // bytes. A "}" that fails the test is dropped: "a}b" becomes "ab".
        if (p < 2 || FIn[p - 2] != '\\' || FOut.size() < 2 || !FOut.endsWith(QByteArray("\\") + FIn[p - 1]))
            return p + 1;
        const char letter = FIn[p - 1];
        // The closing is taken back first so that missing span ends can go before it:
        // "{I\{F1\a\I}" becomes "{I\{F1\a\F}\I}". It is written again below if its area is open.
        FOut.chop(2);
        if ((letter == 'I' || letter == 'O') && !Stack(letter).empty())
            while (!Stack('F').empty())
                CloseSpan();
        if (Stack(letter).empty()) {
            if (letter == ' ')
                FOut += ' ';  // a footnote mark's closing: the space stays
            return p + 1;
        }
        FOut += '\\';
        FOut += letter;
        FOut += '}';
        Stack(letter).pop_back();
        // The spans put aside at the opening are current again, so a later "\F}" finds its opening
        // from before the area.
        if ((letter == 'I' || letter == 'O') && !FSavedSpans.empty()) {
            Stack('F') = std::move(FSavedSpans.back());
            FSavedSpans.pop_back();
        }
        return p + 1;
    }

    // Openings never closed go from the last to the first, keeping their
    // content; spans saved for a margin left open count as well.
    void DropUnclosed()
    {
        std::vector<TOpenArea> all;
        for (const auto& stack : FOpen)
            all.insert(all.end(), stack.begin(), stack.end());
        for (const auto& stack : FSavedSpans)
            all.insert(all.end(), stack.begin(), stack.end());
        // The offsets refer to the output as built. Cutting at the largest start first leaves the
        // smaller ones still valid.
        std::sort(all.begin(), all.end(), [](const TOpenArea& a, const TOpenArea& b) { return a.start > b.start; });
        for (const TOpenArea& area : all)
            FOut.remove(area.start, area.end - area.start + 1);
    }

    const QByteArray& FIn;
    QByteArray FOut;
    // Indexed by the letter as an unsigned byte, so bytes from 0x80 up stay within the 256 stacks.
    std::array<std::vector<TOpenArea>, 256> FOpen;
    std::vector<std::vector<TOpenArea>> FSavedSpans;  // F openings outside the open margins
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
    // The byte before is looked up in the input, not the output: of "\r\n\n" the first line feed
    // stays and the second goes.
    for (qsizetype p = 0; p < content.size(); ++p)
        if (content[p] != '\n' || (p > 0 && content[p - 1] == '\r'))
            out += content[p];
    return out;
}

QByteArray RemoveStrayFraming(const QByteArray& content)
{
    constexpr qsizetype Tail = 7;
    QByteArray out = content;
    // The window is fixed by the original length: for 20 bytes it covers 19 down to 13, however
    // many are removed. Going backwards keeps the positions still to be visited in place.
    for (qsizetype p = out.size() - 1; p >= 0 && p >= content.size() - Tail; --p)
        if (out[p] == '\x01')
            out.remove(p, 1);
    return out;
}

QByteArray EnsureFinalParagraphEnd(QByteArray content)
{
    // Half an ending is completed rather than doubled: "a\r" and "a\n" both become "a\r\n". Empty
    // content becomes a single "\r\n".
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
        // Stops at the first byte that is no continuation, so the text after a cut character
        // survives: of E2 82 41, E2 and 82 go and 41 stays.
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
    // No digits give 0, which the caller treats like an item that names no template and leaves
    // alone.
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
    // With template 7 missing, "P7|C2" becomes "C2" when the bar goes too, and "|C2" when it
    // stays.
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
        // For P the items are read after the "\" that ends the opening, as in "{P\P7\"; for F they
        // directly follow the letter, as in "{P7\" with F in place of the first P.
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
        // Copying resumes at the "\" that ends the items, so the bytes between tags pass through
        // unchanged.
        copied = to;
    }
    out += content.mid(copied);
    return out;
}

}  // namespace MarkupRepair
