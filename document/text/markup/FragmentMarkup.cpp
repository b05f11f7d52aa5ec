/*
 * Cuts a fragment into tokens and rebuilds it so that its spans and areas fit the place it goes
 * to. Tokenize covers the bytes without gaps or overlap, and most steps copy the tokens they keep
 * into a new string, adding tags where needed. Tokens are offsets into their string, so they are
 * stale once it changes. Spans, letter F, are flat and tracked with one flag, while the counting
 * steps leave F out and work on the other letters.
 */
#include "document/text/markup/FragmentMarkup.h"

#include <algorithm>

namespace FragmentMarkup {

namespace {

constexpr char SpanOpen[] = "{F\\";
constexpr char SpanClose[] = "\\F}";

bool IsSpanOpening(const TToken& t)
{
    return t.Kind == TToken::Opening && t.Letter == 'F';
}

bool IsSpanClosing(const TToken& t)
{
    return t.Kind == TToken::Closing && t.Letter == 'F';
}

QByteArray Closing(char letter)
{
    return QByteArray("\\") + letter + '}';
}

QByteArray Opening(char letter)
{
    return QByteArray("{") + letter + '\\';
}

// The offset of the "\" ending the parameters from `first` on; -1 when a
// brace or the end comes first.
int32_t ParamsEndIn(const QByteArray& s, int32_t first)
{
    for (int32_t j = first; j < s.size(); ++j) {
        const char c = s[j];
        if (c == '\\')
            return j;
        if (c == '{' || c == '}')
            return -1;
    }
    return -1;
}

// CR and LF get a token each from Tokenize, so the first bytes of two neighbouring text tokens are
// enough to recognise the pair.
bool IsParagraphEndAt(const std::vector<TToken>& tokens, const QByteArray& s, size_t k)
{
    return k + 1 < tokens.size() && tokens[k].Kind == TToken::Text && s[tokens[k].Start] == '\r'
        && tokens[k + 1].Kind == TToken::Text && s[tokens[k + 1].Start] == '\n';
}

// The token index of the closing that ends the area opened at token k; -1
// when it is not closed in the fragment.
int32_t ClosingIndex(const std::vector<TToken>& tokens, size_t k)
{
    // Counts nested areas of the same letter: in "{P\{P\a\P}\P}" with k 0, the inner opening
    // raises depth to 1, the first closing lowers it to 0 and the second, token 4, is returned.
    int32_t depth = 0;
    for (size_t j = k + 1; j < tokens.size(); ++j) {
        if (tokens[j].Letter != tokens[k].Letter)
            continue;
        if (tokens[j].Kind == TToken::Opening)
            ++depth;
        else if (tokens[j].Kind == TToken::Closing && depth-- == 0)
            return int32_t(j);
    }
    return -1;
}

// One P area that has text after it before its paragraph end, moved; false
// when there is none.
bool MoveOneParagraphFormat(QByteArray& s)
{
    const std::vector<TToken> tokens = Tokenize(s);
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].Kind != TToken::Opening || tokens[k].Letter != 'P')
            continue;
        const int32_t close = ClosingIndex(tokens, k);
        if (close < 0)
            continue;
        const size_t next = size_t(close) + 1;
        const bool atEnd = next >= tokens.size();
        const bool atSection = !atEnd && tokens[next].Kind == TToken::Opening && tokens[next].Letter == 'S';
        // An area before the end, an S opening or CR LF is in place already; skipping it lets
        // later calls get on to the next one.
        if (atEnd || atSection || IsParagraphEndAt(tokens, s, next))
            continue;
        size_t target = next;
        while (target < tokens.size() && !IsParagraphEndAt(tokens, s, target))
            ++target;
        // Before a section end that stands right before the paragraph end.
        if (target >= 3 && target < tokens.size() && tokens[target - 1].Kind == TToken::Closing
            && tokens[target - 1].Letter == 'S' && tokens[target - 2].Kind == TToken::Opening
            && tokens[target - 2].Letter == 'S')
            target -= 2;
        const int32_t from = tokens[k].Start;
        const int32_t to = tokens[size_t(close)].Start + tokens[size_t(close)].Length;
        const int32_t insertAt = target < tokens.size() ? tokens[target].Start : int32_t(s.size());
        const QByteArray area = s.mid(from, to - from);
        // insertAt lies at or after the area's end, so inserting first leaves from valid for the
        // removal. "{P1\a\P}b" before CR LF has its area at 0 to 8 and insertAt 9, and becomes
        // "b{P1\a\P}" before CR LF.
        s.insert(insertAt, area);
        s.remove(from, to - from);
        return true;
    }
    return false;
}

// Bytes that may begin a tag, an escape or a paragraph end: every other
// byte joins the text run before it.
bool IsSpecial(char c)
{
    return c == '{' || c == '\\' || c == '^' || c == '\r' || c == '\n';
}

}  // namespace

std::vector<TToken> Tokenize(const QByteArray& s)
{
    std::vector<TToken> tokens;
    const int32_t n = int32_t(s.size());
    int32_t i = 0;
    while (i < n) {
        TToken t;
        t.Start = i;
        t.Length = 1;
        const char c = s[i];
        if (!IsSpecial(c)) {
            // One token for a run: a fragment of a long range is mostly
            // text, and a token a byte made every step walk a million.
            while (i + t.Length < n && !IsSpecial(s[i + t.Length]))
                ++t.Length;
        } else if (c == '^' && i + 1 < n) {
            // The escape takes the next byte along, so "^{" stays text and opens nothing.
            t.Length = 2;
        } else if (c == '{' && i + 1 < n) {
            // The search starts past the letter: for "{P1\" at 0 it finds 3, which gives a length
            // of 4.
            const int32_t end = ParamsEndIn(s, i + 2);
            if (end >= 0 && s[i + 1] != '\\') {
                t.Kind = TToken::Opening;
                t.Letter = s[i + 1];
                t.Length = end - i + 1;
            }
        } else if (c == '\\' && i + 2 < n && s[i + 2] == '}') {
            // An opening's own backslash was consumed with its token, so "{F\\F}" reads as an
            // opening and a closing.
            t.Kind = TToken::Closing;
            t.Letter = s[i + 1];
            t.Length = 3;
        }
        tokens.push_back(t);
        i += t.Length;
    }
    return tokens;
}

QByteArray TokenBytes(const QByteArray& s, const TToken& t)
{
    return s.mid(t.Start, t.Length);
}

void CoverWithSpans(QByteArray& s)
{
    const std::vector<TToken> tokens = Tokenize(s);
    QByteArray out;
    out.reserve(s.size() + 16);
    bool inSpan = false;
    // An empty fragment gets a span too and comes out as "{F\\F}".
    if (tokens.empty() || !IsSpanOpening(tokens.front())) {
        out += SpanOpen;
        inSpan = true;
    }
    // "a{F1\b\F}c" becomes "{F\a\F}{F1\b\F}{F\c\F}": the span put in front closes before the given
    // one opens, and the text after that gets a new one.
    for (const TToken& t : tokens) {
        if (IsSpanOpening(t)) {
            if (inSpan)
                out += SpanClose;
            inSpan = true;
        } else if (IsSpanClosing(t)) {
            if (!inSpan)
                continue;
            inSpan = false;
        } else if (!inSpan) {
            out += SpanOpen;
            inSpan = true;
        }
        out += TokenBytes(s, t);
    }
    if (inSpan)
        out += SpanClose;
    s = out;
}

void RemoveAreaTags(QByteArray& s, char letter)
{
    const std::vector<TToken> tokens = Tokenize(s);
    QByteArray out;
    out.reserve(s.size());
    for (const TToken& t : tokens) {
        if (t.Kind != TToken::Text && t.Letter == letter)
            continue;
        out += TokenBytes(s, t);
    }
    s = out;
}

void BalanceFormatSpans(QByteArray& s)
{
    const std::vector<TToken> tokens = Tokenize(s);
    QByteArray out;
    out.reserve(s.size() + 6);
    bool inSpan = false;
    // Text outside spans stays bare here, unlike in CoverWithSpans: "a\F}{F\b" becomes "a{F\b\F}".
    for (const TToken& t : tokens) {
        if (IsSpanOpening(t)) {
            if (inSpan)
                out += SpanClose;  // spans do not nest
            inSpan = true;
        } else if (IsSpanClosing(t)) {
            if (!inSpan)
                continue;
            inSpan = false;
        }
        out += TokenBytes(s, t);
    }
    if (inSpan)
        out += SpanClose;
    s = out;
}

std::map<char, int32_t> NetAreaCounts(const QByteArray& s)
{
    std::map<char, int32_t> counts;
    for (const TToken& t : Tokenize(s)) {
        if (t.Kind == TToken::Text || t.Letter == 'F')
            continue;
        // Order plays no part: "\S}{S\" nets 0 just as a closed area does, and a letter that nets
        // 0 keeps its entry.
        counts[t.Letter] += t.Kind == TToken::Opening ? 1 : -1;
    }
    return counts;
}

void DropStrayClosings(QByteArray& s, const std::string& openAtStart)
{
    std::string open = openAtStart;
    QByteArray out;
    out.reserve(s.size());
    for (const TToken& t : Tokenize(s)) {
        if (t.Kind == TToken::Opening && t.Letter != 'F') {
            open.push_back(t.Letter);
        } else if (t.Kind == TToken::Closing && t.Letter != 'F') {
            // The innermost open area of the letter is matched even when others opened inside it:
            // with open "SP", a closing S erases the S and leaves "P".
            const size_t at = open.rfind(t.Letter);
            if (at == std::string::npos)
                continue;
            open.erase(at, 1);
        }
        out += TokenBytes(s, t);
    }
    s = out;
}

void BalanceAreasAgainst(QByteArray& s, const QByteArray& replaced)
{
    std::map<char, int32_t> diff = NetAreaCounts(replaced);
    for (const auto& [letter, count] : NetAreaCounts(s))
        diff[letter] -= count;
    QByteArray front, back;
    // Above 0 openings are missing, below 0 closings. A replaced "{S\" against a plain "x" gives 1
    // and "x{S\"; a replaced "\S}" gives -1 and "\S}x".
    for (const auto& [letter, d] : diff) {
        for (int32_t k = 0; k < d; ++k)
            back += Opening(letter);
        for (int32_t k = 0; k < -d; ++k)
            front += Closing(letter);
    }
    s = front + s + back;
}

void MoveParagraphFormats(QByteArray& s)
{
    // Each move puts one area before a paragraph end, where it stays, so
    // there are at most as many rounds as areas.
    for (int32_t rounds = int32_t(s.count("{P")) + 1; rounds > 0 && MoveOneParagraphFormat(s); --rounds) {
    }
}

bool EndsWithParagraphFormat(const QByteArray& s, int32_t* start)
{
    const std::vector<TToken> tokens = Tokenize(s);
    if (tokens.empty() || tokens.back().Kind != TToken::Closing || tokens.back().Letter != 'P')
        return false;
    // The decrement in the condition makes the search begin at the token before the final closing.
    // The nearest P opening is taken, and start is written just when one is found.
    for (size_t k = tokens.size() - 1; k-- > 0;) {
        if (tokens[k].Kind == TToken::Opening && tokens[k].Letter == 'P') {
            if (start != nullptr)
                *start = tokens[k].Start;
            return true;
        }
    }
    return false;
}

}  // namespace FragmentMarkup
