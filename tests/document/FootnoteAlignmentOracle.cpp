/*
 * Fills a table of remaining costs from the ends of both lists back to their starts and returns
 * the cost at the start. The band width and the cost arithmetic come from FootnoteAlignment, so
 * the result is comparable with the search.
 */
#include "FootnoteAlignmentOracle.h"

#include "document/text/entries/FootnoteAlignment.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace FootnoteAlignment;

uint64_t BandedAlignmentOptimum(std::span<const int32_t> entryWords, std::span<const int32_t> markWords,
                                uint64_t Penalty)
{
    const int32_t nE = int32_t(entryWords.size()), nF = int32_t(markWords.size());
    const int32_t band = BandWidth(nE, nF);
    // rest[i][j]: the cheapest way from (i, j) to the end; filled backwards.
    std::vector<std::vector<uint64_t>> rest(size_t(nE) + 1, std::vector<uint64_t>(size_t(nF) + 1, None));
    // Each row starts at column nF, jumps to i + band if that is smaller, then goes down by one.
    // With band 2, nF 9 and i 3 the columns are 9, 5, 4, 3, 2, 1.
    for (int32_t i = nE; i >= 0; --i) {
        // The row's band, and the end column, which every row reaches.
        for (int32_t j = nF; j >= std::max(i - band, 0); j = j > i + band ? i + band : j - 1) {
            uint64_t& r = rest[size_t(i)][size_t(j)];
            if (i == nE || j == nF) {
                r = MulCost(Penalty, int64_t(nE - i) + (nF - j));
                continue;
            }
            const uint64_t pair = uint64_t(std::abs(int64_t(entryWords[size_t(i)]) - markWords[size_t(j)]));
            r = AddCost(pair, rest[size_t(i) + 1][size_t(j) + 1]);
            // At the band's edge, column j + 1 may be the end column, which is filled in every
            // row; without this test a move out of the band would get a finite cost.
            if (j - i < band)
                r = std::min(r, AddCost(Penalty, rest[size_t(i)][size_t(j) + 1]));
            if (i - j < band)
                r = std::min(r, AddCost(Penalty, rest[size_t(i) + 1][size_t(j)]));
        }
    }
    return rest[0][0];
}
