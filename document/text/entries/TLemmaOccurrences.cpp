/*
 * Counts a lemma's words in pieces of a long text stretch without reducing the text again for each
 * piece. Of hands out the one cached stretch, rebuilding it when the request no longer fits. Build
 * makes the plain text, a table from raw to plain positions and a token list indexed by word,
 * which Count and NextBreak then read. An empty optional means the stretch cannot answer, unlike a
 * count of 0 or a break of -1. A reference from Of shows other contents after a later call that
 * rebuilds.
 */
#include "document/text/entries/TLemmaOccurrences.h"

#include "core/text/PlainText.h"
#include "document/text/store/TFile.h"
#include "platform/TAppContext.h"

#include <algorithm>

namespace {

constexpr char WordJoiner = 29;

// A word as a lemma's word is compared with it.
QByteArray WordKey(QByteArray s)
{
    // "wo^-rd" and "word" get the same key. Lemma words are compared as they are given, so they
    // must come without "^-".
    s.replace("^-", "");
    return s;
}

}  // namespace

// The stretch last reduced, while its text lives and is unchanged.
struct TLemmaOccurrencesCache {
    ~TLemmaOccurrencesCache() { Unwatch(); }

    bool Fits(TFile& text, int32_t from, int32_t to, int32_t flags, const QString& exclude,
              const QString& include) const
    {
        // A range inside the cached one fits too. After a failed reduction Holds is false, so the
        // next request builds again.
        return &text == FText && text.Changes() == FChanges && flags == FFlags && exclude == FExclude &&
               include == FInclude && FStretch.Holds(from, to);
    }

    void Watch(TFile& text)
    {
        if (&text == FText)
            return;
        // Must come before FText is overwritten, because the old text is reached through it.
        Unwatch();
        FText = &text;
        text.SetGoneWatch(FText);
    }

    void Unwatch()
    {
        if (FText != nullptr)
            FText->RemoveGoneWatch(FText);
        FText = nullptr;
    }

    TFile* FText = nullptr;  // cleared when the text goes
    uint64_t FChanges = 0;
    int32_t FFlags = 0;
    QString FExclude, FInclude;
    TLemmaOccurrences FStretch;
};

const TLemmaOccurrences& TLemmaOccurrences::Of(TFile& text, int32_t from, int32_t to, int32_t flags,
                                               const QString& exclude, const QString& include)
{
    auto& cache = TAppContext::Current().Global<TLemmaOccurrencesCache>();
    if (!cache.Fits(text, from, to, flags, exclude, include)) {
        cache.Watch(text);
        cache.FChanges = text.Changes();
        cache.FFlags = flags;
        cache.FExclude = exclude;
        cache.FInclude = include;
        // Build only appends to its tables, so it has to start from an empty stretch.
        cache.FStretch = TLemmaOccurrences();
        cache.FStretch.Build(text, from, to, flags, exclude, include);
    }
    return cache.FStretch;
}

void TLemmaOccurrences::Build(TFile& text, int32_t from, int32_t to, int32_t flags, const QString& exclude,
                              const QString& include)
{
    FFrom = from;
    FTo = to;
    const QByteArray raw = text.GetAnsiString(from, to);
    // The text's bytes end at a zero byte: a piece reaching past it reads
    // otherwise than the stretch.
    const qsizetype zero = raw.indexOf('\0');
    const qsizetype readable = zero < 0 ? raw.size() : zero;
    // With from 100 and a zero byte at index 5, the last readable position is 104.
    FReadable = from + int32_t(readable) - 1;
    FPlain = raw;
    std::vector<TPlainStep> steps;
    FValid = MarkupToPlainSteps(FPlain, flags, exclude, include, steps);
    for (const TPlainStep& step : steps) {
        // A step exactly at readable is kept: it is the end bound of a piece that stops at the
        // last readable byte.
        if (step.Raw > readable)
            break;
        // A piece ending in a lead byte loses it.
        if (step.Raw > 0 && uint8_t(raw[step.Raw - 1]) >= 0xC0)
            continue;
        FPlaceRaw.push_back(from + step.Raw);
        FPlacePlain.push_back(step.Plain);
    }
    for (qsizetype i = 0; i < readable; ++i)
        if (raw[i] == '\r' || raw[i] == '\n')
            FBreaks.push_back(from + int32_t(i));
    qsizetype i = 0;
    while (i < FPlain.size()) {
        qsizetype j = i;
        // Blanks and joiners both part tokens, but a joiner also marks its two neighbours. "ab",
        // joiner, "cd ef" gives the tokens 0..2, 3..5 and 6..8, End being exclusive; the first is
        // joined after, the second before.
        while (j < FPlain.size() && FPlain[j] != ' ' && FPlain[j] != WordJoiner)
            ++j;
        if (j > i) {
            const QByteArray key = WordKey(FPlain.mid(i, j - i));
            auto id = FKeyIds.find(key);
            if (id == FKeyIds.end()) {
                id = FKeyIds.insert(key, int32_t(FTokensOfKey.size()));
                FTokensOfKey.emplace_back();
                FKeyTexts.push_back(key);
            }
            // Taken before the token is appended, so the size is the token's own index. The lists
            // thus stay ascending, as the binary searches in InnerCount require.
            FTokensOfKey[size_t(*id)].push_back(int32_t(FTokens.size()));
            FTokens.push_back({int32_t(i), int32_t(j), *id, i > 0 && FPlain[i - 1] == WordJoiner,
                               j < FPlain.size() && FPlain[j] == WordJoiner});
        }
        i = j + 1;
    }
}

std::optional<int32_t> TLemmaOccurrences::PlainAt(int32_t pos) const
{
    const auto at = std::lower_bound(FPlaceRaw.begin(), FPlaceRaw.end(), pos);
    // Only an exact hit counts: a position within a step has no plain-text place of its own.
    if (at == FPlaceRaw.end() || *at != pos)
        return std::nullopt;
    return FPlacePlain[size_t(at - FPlaceRaw.begin())];
}

std::optional<int32_t> TLemmaOccurrences::NextBreak(int32_t from, int32_t to) const
{
    // Breaks past FReadable were not collected, so -1 would be a false answer there.
    if (!Holds(from, to) || to > FReadable)
        return std::nullopt;
    const auto at = std::lower_bound(FBreaks.begin(), FBreaks.end(), from);
    return at != FBreaks.end() && *at <= to ? *at : -1;
}

// The plain text start..end as a word of the piece ps..pe.
TLemmaOccurrences::TPieceWord TLemmaOccurrences::WordOf(int32_t start, int32_t end, int32_t ps, int32_t pe) const
{
    return {WordKey(FPlain.mid(start, end - start)), start > ps && FPlain[start - 1] == WordJoiner,
            end < pe && FPlain[end] == WordJoiner};
}

std::optional<int32_t> TLemmaOccurrences::Count(const TLemma& lemma, int32_t from, int32_t to) const
{
    if (!Holds(from, to) || lemma.Words.isEmpty())
        return std::nullopt;
    // The end is exclusive, hence to + 1; both ends must lie between steps.
    const std::optional<int32_t> ps = PlainAt(from), pe = PlainAt(to + 1);
    if (!ps || !pe)
        return std::nullopt;
    if (*pe <= *ps)
        return 0;
    // The piece's words: whole tokens first..last-1, and where a token runs
    // over an end of the piece, its part inside.
    const auto byStart = [](const TToken& t, int32_t p) { return t.Start < p; };
    const auto byEnd = [](const TToken& t, int32_t p) { return t.End < p; };
    // first is the first token starting at or after the piece's start, last the first one ending
    // beyond its end. With tokens 0..2, 3..5, 6..8 and the piece 1..7, first is 1 and last is 2:
    // one whole token, a head 1..2 and a tail 6..7.
    const int32_t first = int32_t(std::lower_bound(FTokens.begin(), FTokens.end(), *ps, byStart) - FTokens.begin());
    const int32_t last = int32_t(std::lower_bound(FTokens.begin(), FTokens.end(), *pe + 1, byEnd) - FTokens.begin());
    std::vector<TPieceWord> head, tail;
    if (first > 0 && FTokens[size_t(first - 1)].End > *ps)
        head.push_back(WordOf(*ps, std::min(FTokens[size_t(first - 1)].End, *pe), *ps, *pe));
    // If the piece lies within a single token, last is below first. The head already covers that
    // piece, so there must be no tail.
    if (last >= first && size_t(last) < FTokens.size() && FTokens[size_t(last)].Start < *pe)
        tail.push_back(WordOf(FTokens[size_t(last)].Start, *pe, *ps, *pe));
    const int32_t inner = std::max(last - first, 0);
    const int32_t n = int32_t(head.size()) + inner + int32_t(tail.size());
    const int32_t L = int32_t(lemma.Words.size());
    auto word = [&](int32_t k) -> TPieceWord {
        if (k < int32_t(head.size()))
            return head[0];
        k -= int32_t(head.size());
        if (k < inner) {
            const TToken& t = FTokens[size_t(first + k)];
            // A joiner counts only if it lies inside the piece itself, as it would if the piece
            // were reduced alone.
            return {FKeyTexts[size_t(t.Key)], t.Start > *ps && t.JoinedBefore, t.End < *pe && t.JoinedAfter};
        }
        return tail[0];
    };
    int32_t count = 0;
    // Compares one by one only the windows that touch a cut token. With one head, five inner
    // tokens, one tail and L 2, window 0 is compared, s jumps from 1 to 4, and the loop goes on at
    // 5, the window with the tail.
    for (int32_t s = 0; s + L <= n; ++s) {
        const bool throughInner = s >= int32_t(head.size()) && s + L <= int32_t(head.size()) + inner;
        if (throughInner) {
            s = int32_t(head.size()) + inner - L;  // the inner windows are counted at once below
            continue;
        }
        bool match = true;
        for (int32_t k = 0; k < L && match; ++k)
            match = word(s + k).Key == lemma.Words[k];
        if (match && lemma.JoinedBefore && !word(s).JoinedBefore)
            match = false;
        if (match && lemma.JoinedAfter && !word(s + L - 1).JoinedAfter)
            match = false;
        count += match ? 1 : 0;
    }
    if (inner >= L)
        count += InnerCount(lemma, first, last - L, *ps, *pe);
    return count;
}

// The windows starting at whole tokens first..lastStart.
int32_t TLemmaOccurrences::InnerCount(const TLemma& lemma, int32_t first, int32_t lastStart, int32_t ps,
                                      int32_t pe) const
{
    std::vector<int32_t> ids;
    for (const QByteArray& w : lemma.Words) {
        const auto id = FKeyIds.find(w);
        // A word absent from the whole stretch cannot occur in a piece of it.
        if (id == FKeyIds.end())
            return 0;
        ids.push_back(*id);
    }
    const std::vector<int32_t>& starts = FTokensOfKey[size_t(ids[0])];
    // Narrows the first word's places to the allowed window starts; lastStart leaves room for all
    // the lemma's words, so the token indices below stay in range.
    const auto lo = std::lower_bound(starts.begin(), starts.end(), first);
    const auto hi = std::upper_bound(starts.begin(), starts.end(), lastStart);
    if (hi <= lo)
        return 0;
    // A single word without joiner conditions needs no walk: the number of its places is the
    // count.
    if (ids.size() == 1 && !lemma.JoinedBefore && !lemma.JoinedAfter)
        return int32_t(hi - lo);
    int32_t count = 0;
    for (auto it = lo; it != hi; ++it) {
        const int32_t s = *it;
        bool match = true;
        for (size_t k = 1; k < ids.size() && match; ++k)
            match = FTokens[size_t(s) + k].Key == ids[k];
        const TToken& a = FTokens[size_t(s)];
        const TToken& b = FTokens[size_t(s) + ids.size() - 1];
        if (match && lemma.JoinedBefore && !(a.Start > ps && a.JoinedBefore))
            match = false;
        if (match && lemma.JoinedAfter && !(b.End < pe && b.JoinedAfter))
            match = false;
        count += match ? 1 : 0;
    }
    return count;
}
