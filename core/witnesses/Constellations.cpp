#include "core/witnesses/Constellations.h"

#include "core/witnesses/WitnessLists.h"

#include <algorithm>
#include <vector>

namespace {

bool ConstellationsIsBlank(char c)
{
    const auto byte = uint8_t(c);
    return byte <= 32 || byte > 128;
}

bool ConstellationsIsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that end a piece of witness references.
bool IsSpecial(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '=' || c == '>' || c == '&' || c == '|';
}

// The present witnesses are counted rather than required, so an entry may
// carry more attributes than the reference names.
bool SharesWitness(const TBlockMs& entry, std::span<const TMs> references)
{
    return std::any_of(references.begin(), references.end(), [&entry](const TMs& ms) {
        return ms.Ms == entry.Ms && (ms.Attr & entry.Attr) != 0;
    });
}

enum class TCompare { None, Less, AtMost, Equal, Greater, AtLeast };

// Reads the text [begin, end) of a constellation. Joined levels ("&", "|")
// are walked in a loop; only parentheses recurse, and their depth is
// bounded, so a rule from a file cannot exhaust the stack.
class TConstellation {
public:
    TConstellation(std::span<const TBlockMs> mss, QByteArrayView text) : FMss(mss), FText(text) {}

    bool Expression(qsizetype p, qsizetype end, int32_t depth) const;

private:
    struct TLevel {
        int32_t Present = 0;
        int32_t Items = 0;
    };

    // One level up to its joiner, which is returned ("&", "|", or 0 when
    // the expression ends here); p is left after the joiner.
    bool Level(qsizetype& p, qsizetype end, int32_t depth, char& joiner) const;
    void Group(qsizetype& p, qsizetype end, int32_t depth, TLevel& level) const;
    void Piece(qsizetype& p, qsizetype end, TLevel& level) const;
    bool Comparison(qsizetype& p, qsizetype end, const TLevel& level, char& joiner) const;
    TCompare Operator(qsizetype& p, qsizetype end) const;
    double Number(qsizetype& p, qsizetype end) const;
    void SkipBlanks(qsizetype& p, qsizetype end) const;
    bool At(qsizetype p, qsizetype end, char c) const { return p < end && FText[p] == c; }

    std::span<const TBlockMs> FMss;
    QByteArrayView FText;
};

// "a & b | c" is "a & (b | c)": each level either decides the whole or
// hands the result to the rest, which is read only when it can change it.
bool TConstellation::Expression(qsizetype p, qsizetype end, int32_t depth) const
{
    if (depth > MaxConstellationDepth)
        throw EConstellationTooDeep();
    for (;;) {
        SkipBlanks(p, end);
        const bool negate = At(p, end, '!');
        if (negate) {
            ++p;
            SkipBlanks(p, end);
        }
        if (p >= end)
            return true;
        char joiner = 0;
        const bool matches = Level(p, end, depth, joiner) != negate;
        if (joiner == 0 || (joiner == '&' && !matches) || (joiner == '|' && matches))
            return matches;
    }
}

bool TConstellation::Level(qsizetype& p, qsizetype end, int32_t depth, char& joiner) const
{
    TLevel level;
    while (p < end) {
        const char c = FText[p];
        if (c == '<' || c == '=' || c == '>')
            return Comparison(p, end, level, joiner);
        if (c == '&' || c == '|') {
            joiner = c;
            ++p;
            break;
        }
        if (c == '(')
            Group(p, end, depth, level);
        else if (c == ')')
            ++p;  // unmatched: passed over
        else
            Piece(p, end, level);
    }
    return level.Present == level.Items;
}

// A group without its ")" runs to the end.
void TConstellation::Group(qsizetype& p, qsizetype end, int32_t depth, TLevel& level) const
{
    const qsizetype begin = p + 1;
    int32_t open = 1;
    qsizetype close = begin;
    for (; close < end; ++close) {
        if (FText[close] == '(')
            ++open;
        else if (FText[close] == ')' && --open == 0)
            break;
    }
    ++level.Items;
    if (Expression(begin, close, depth + 1))
        ++level.Present;
    p = std::min(close + 1, end);
}

void TConstellation::Piece(qsizetype& p, qsizetype end, TLevel& level) const
{
    const qsizetype begin = p;
    while (p < end && !IsSpecial(FText[p]))
        ++p;
    std::vector<TMs> references;
    level.Items += ParseMsList(FText.sliced(begin, p - begin), references);
    for (const TBlockMs& entry : FMss) {
        if (!entry.Done && SharesWitness(entry, references))
            ++level.Present;
    }
}

// After the comparison only a joiner counts; anything else ends the text.
bool TConstellation::Comparison(qsizetype& p, qsizetype end, const TLevel& level, char& joiner) const
{
    const TCompare compare = Operator(p, end);
    SkipBlanks(p, end);
    double limit = Number(p, end);
    SkipBlanks(p, end);
    if (At(p, end, '%')) {
        ++p;
        limit = level.Items * limit / 100.0;
    }
    SkipBlanks(p, end);
    if (At(p, end, '&') || At(p, end, '|'))
        joiner = FText[p++];
    const double present = level.Present;
    switch (compare) {
    case TCompare::Less: return present < limit;
    case TCompare::AtMost: return present <= limit;
    case TCompare::Equal: return present == limit;
    case TCompare::Greater: return present > limit;
    case TCompare::AtLeast: return present >= limit;
    case TCompare::None: break;
    }
    return false;
}

TCompare TConstellation::Operator(qsizetype& p, qsizetype end) const
{
    const char c = FText[p++];
    const bool orEqual = c != '=' && At(p, end, '=');
    if (orEqual)
        ++p;
    switch (c) {
    case '<': return orEqual ? TCompare::AtMost : TCompare::Less;
    case '>': return orEqual ? TCompare::AtLeast : TCompare::Greater;
    case '=': return TCompare::Equal;
    default: return TCompare::None;
    }
}

// An optional sign, digits, and an optional "." with further digits; 0
// when there is no number.
double TConstellation::Number(qsizetype& p, qsizetype end) const
{
    double sign = 1;
    if (At(p, end, '-') || At(p, end, '+'))
        sign = FText[p++] == '-' ? -1 : 1;
    double value = 0;
    for (; p < end && ConstellationsIsDigit(FText[p]); ++p)
        value = value * 10 + (FText[p] - '0');
    if (At(p, end, '.')) {
        ++p;
        double scale = 0.1;
        for (; p < end && ConstellationsIsDigit(FText[p]); ++p, scale /= 10)
            value += (FText[p] - '0') * scale;
    }
    return sign * value;
}

void TConstellation::SkipBlanks(qsizetype& p, qsizetype end) const
{
    while (p < end && ConstellationsIsBlank(FText[p]))
        ++p;
}

}  // namespace

bool MatchConstellation(std::span<const TBlockMs> mss, QByteArrayView expr, int32_t len, int32_t pos)
{
    const qsizetype end = len < 0 ? expr.size() : std::min<qsizetype>(len, expr.size());
    const qsizetype begin = pos < 1 ? 0 : qsizetype(pos) - 1;
    if (begin >= end)
        return true;
    return TConstellation(mss, expr).Expression(begin, end, 0);
}

QByteArray ConstellationToText(const TSiglum& sig, QByteArrayView thresholds)
{
    QByteArray text;
    bool groupEnded = true;
    for (qsizetype i = 0; i < qsizetype(sig.Mss.size()); ++i) {
        if (i > 0)
            text += ',';
        if (groupEnded)
            text += i > 0 ? "\r\n(" : "(";
        text += MsToText(sig.Mss[size_t(i)]).toLatin1();
        const auto threshold = i < thresholds.size() ? uint8_t(thresholds[i]) : uint8_t(0);
        groupEnded = threshold != 0;
        if (groupEnded)
            text += ">=" + QByteArray::number(threshold) + "%)";
    }
    return text + "\r\n>=" + QByteArray::number(sig.Factor) + '%';
}
