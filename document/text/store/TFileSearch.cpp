// The forward and backward searches of TFile.
#include "document/text/store/TFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Start positions examined per read of a physical store: few at first, as
// the callers that count or step from match to match mostly find the next
// one close by, then twice as many with each read, so that a long search
// makes few reads. Each read also takes the bytes a match starting there
// needs, so a match crossing the border of one read is whole in the read
// that holds its start.
constexpr int64_t FirstScanStarts = 256;
constexpr int64_t MostScanStarts = 65536;

int64_t NextScanStarts(int64_t starts)
{
    return std::min(starts * 2, std::max(starts, MostScanStarts));
}

const char* FindFirst(const char* bytes, int32_t count, const char* pattern, int32_t length)
{
    if (count < length)
        return nullptr;
    return static_cast<const char*>(memmem(bytes, size_t(count), pattern, size_t(length)));
}

const char* FindLast(const char* bytes, int32_t count, const char* pattern, int32_t length)
{
    if (count < length)
        return nullptr;
    const auto firstByte = uint8_t(pattern[0]);
    size_t candidates = size_t(count - length) + 1;  // starts 0..count-length
    while (candidates > 0) {
        const auto* at = static_cast<const char*>(memrchr(bytes, firstByte, candidates));
        if (!at)
            return nullptr;
        if (memcmp(at, pattern, size_t(length)) == 0)
            return at;
        candidates = size_t(at - bytes);
    }
    return nullptr;
}

struct TLengthRange {
    int32_t longest = 0;  // 0 when every pattern is empty
    int32_t shortest = INT32_MAX;
};

// Of the patterns that are not empty. A template, as the pattern type is
// TFile's own.
template <class TPatterns>
TLengthRange LengthRange(const TPatterns& patterns)
{
    TLengthRange range;
    for (const auto& p : patterns) {
        if (p.length > 0) {
            range.longest = std::max(range.longest, p.length);
            range.shortest = std::min(range.shortest, p.length);
        }
    }
    return range;
}

}  // namespace

// The first start in N..lastStart where a pattern matches wholly inside the
// text; among patterns starting there, the lowest number.
int32_t TFile::ScanForward(int32_t N, int32_t lastStart, const std::vector<TPattern>& patterns, int32_t* index)
{
    const auto [longest, shortest] = LengthRange(patterns);
    if (longest == 0)
        return -1;
    lastStart = std::min(lastStart, FPosLast - shortest);
    int64_t starts = InMemory() ? INT32_MAX : FirstScanStarts;
    std::vector<char> scratch;
    for (int32_t s = N; s <= lastStart; starts = NextScanStarts(starts)) {
        const int32_t startsEnd = int32_t(std::min<int64_t>(lastStart, s + starts - 1));
        const int32_t bytesEnd = int32_t(std::min<int64_t>(int64_t(startsEnd) + longest - 1, FPosLast - 1));
        const int32_t count = bytesEnd - s + 1;
        const char* bytes = TextBytes(s, count, scratch);
        int32_t best = -1;
        for (size_t i = 0; i < patterns.size(); ++i) {
            const TPattern& p = patterns[i];
            if (p.length == 0)
                continue;
            const int32_t lastP = best >= 0 ? best - 1 : startsEnd;  // later patterns must start earlier
            const int32_t reach = int32_t(std::min<int64_t>(int64_t(lastP) - s + p.length, count));
            if (const char* at = FindFirst(bytes, reach, p.bytes, p.length)) {
                best = s + int32_t(at - bytes);
                if (index)
                    *index = int32_t(i);
            }
        }
        if (best >= 0)
            return best;
        s = startsEnd + 1;
    }
    return -1;
}

// The greatest start at or after firstStart of a pattern that ends at or
// before N.
int32_t TFile::ScanBackward(int32_t N, int32_t firstStart, const std::vector<TPattern>& patterns)
{
    const auto [longest, shortest] = LengthRange(patterns);
    if (longest == 0)
        return -1;
    const int32_t lastByte = std::min(N, FPosLast - 1);
    int64_t starts = InMemory() ? INT32_MAX : FirstScanStarts;
    std::vector<char> scratch;
    for (int64_t e = int64_t(lastByte) - shortest + 1; e >= firstStart; starts = NextScanStarts(starts)) {
        const int32_t blockStart = int32_t(std::max<int64_t>(firstStart, e - starts + 1));
        const int32_t bytesEnd = int32_t(std::min<int64_t>(e + longest - 1, lastByte));
        const char* bytes = TextBytes(blockStart, bytesEnd - blockStart + 1, scratch);
        int32_t best = -1;
        for (const TPattern& p : patterns) {
            if (p.length == 0)
                continue;
            const int32_t firstP = best >= 0 ? best + 1 : blockStart;
            const int64_t end = std::min<int64_t>(e + p.length - 1, bytesEnd);  // last byte a match may use
            if (end - firstP + 1 < p.length)
                continue;
            const char* from = bytes + (firstP - blockStart);
            if (const char* at = FindLast(from, int32_t(end - firstP + 1), p.bytes, p.length))
                best = blockStart + int32_t(at - bytes);
        }
        if (best >= 0)
            return best;
        e = int64_t(blockStart) - 1;
    }
    return -1;
}

std::vector<TFile::TPattern> TFile::PatternsOf(const QList<QByteArray>& list)
{
    std::vector<TFile::TPattern> patterns;
    patterns.reserve(size_t(list.size()));
    for (const QByteArray& p : list)
        patterns.push_back({p.constData(), int32_t(std::min<qsizetype>(p.size(), INT32_MAX))});
    return patterns;
}

std::vector<TFile::TPattern> TFile::PatternOf(const char* pattern)
{
    return {{pattern, int32_t(std::min<size_t>(strlen(pattern), INT32_MAX))}};
}

int32_t TFile::Search(int32_t N, const char* Srch)
{
    return SearchUntil(N, INT32_MAX, Srch);
}

int32_t TFile::Search(int32_t N, const QList<QByteArray>& Srch, int32_t* Index)
{
    return SearchUntil(N, INT32_MAX, Srch, Index);
}

int32_t TFile::SearchUntil(int32_t N, int32_t M, const char* Srch)
{
    if (N < 0 || M < N || Srch == nullptr)
        return -1;
    return ScanForward(N, M, PatternOf(Srch), nullptr);
}

int32_t TFile::SearchUntil(int32_t N, int32_t M, const QList<QByteArray>& Srch, int32_t* Index)
{
    if (Index)
        *Index = -1;
    if (N < 0 || M < N)
        return -1;
    const int32_t found = ScanForward(N, M, PatternsOf(Srch), Index);
    if (found < 0 && Index)
        *Index = -1;
    return found;
}

int32_t TFile::SearchBack(int32_t N, const char* Srch)
{
    return SearchBackUntil(N, 0, Srch);
}

int32_t TFile::SearchBack(int32_t N, const QList<QByteArray>& Srch)
{
    return SearchBackUntil(N, 0, Srch);
}

int32_t TFile::SearchBackUntil(int32_t N, int32_t M, const char* Srch)
{
    if (N < 0 || N < M || Srch == nullptr)
        return -1;
    return ScanBackward(N, std::max(M, 0), PatternOf(Srch));
}

int32_t TFile::SearchBackUntil(int32_t N, int32_t M, const QList<QByteArray>& Srch)
{
    if (N < 0 || N < M)
        return -1;
    return ScanBackward(N, std::max(M, 0), PatternsOf(Srch));
}
