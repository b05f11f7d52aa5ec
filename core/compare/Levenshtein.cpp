#include "core/compare/Levenshtein.h"

#include <algorithm>
#include <vector>

// Row i of the matrix holds the distances from the first i units of S1 to
// every prefix of S2. Each row needs only the one above it, so a single row
// is kept and overwritten: memory grows with S2 alone, where a whole matrix
// would exhaust memory on long strings for the same result.
int32_t LevenshteinDistance(const QString& S1, const QString& S2)
{
    const qsizetype len1 = S1.size();
    const qsizetype len2 = S2.size();
    const QChar* const units1 = S1.constData();
    const QChar* const units2 = S2.constData();
    std::vector<int32_t> row(size_t(len2) + 1);
    for (qsizetype j = 0; j <= len2; ++j)
        row[size_t(j)] = int32_t(j);
    for (qsizetype i = 1; i <= len1; ++i) {
        int32_t aboveLeft = row[0];  // cell (i-1, j-1)
        row[0] = int32_t(i);
        const QChar c1 = units1[i - 1];
        for (qsizetype j = 1; j <= len2; ++j) {
            const int32_t above = row[size_t(j)];
            const int32_t cost = c1 == units2[j - 1] ? 0 : 1;
            row[size_t(j)] = std::min({above + 1, row[size_t(j) - 1] + 1, aboveLeft + cost});
            aboveLeft = above;
        }
    }
    return row[size_t(len2)];
}
