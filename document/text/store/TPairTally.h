#pragma once

#include <array>
#include <cstdint>

// Counts of a few two-byte patterns in bytes fed in order, as a search
// from the second byte on finds them one after the other: paragraph ends,
// entry openings and section openings. None of the pairs can begin inside
// another's match, so each count is that of its own search.
class TPairTally {
public:
    enum TPair { ParagraphEnd, EntryOpening, SectionOpening, PairCount };
    static constexpr std::array<const char*, PairCount> Patterns{"\r\n", "{W", "{S"};

    void Feed(const char* bytes, int32_t count);
    int32_t Count(TPair pair) const { return FCounts[pair]; }
    int64_t Bytes() const { return FBytes; }

private:
    std::array<int32_t, PairCount> FCounts{};
    int64_t FBytes = 0;
    char FLast = 0;  // the last byte fed
};
