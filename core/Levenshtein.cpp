/*
 * Computes the edit distance by dynamic programming over a single row, which is updated in place
 * for each unit of the longer string.
 */
#include "core/Levenshtein.h"

#include <algorithm>
#include <vector>

int32_t LevenshteinDistance(const QString& a, const QString& b)
{
    const QString& shorter = a.size() <= b.size() ? a : b;
    const QString& longer = a.size() <= b.size() ? b : a;
    if (shorter.isEmpty())
        return int32_t(longer.size());
    // One row over the shorter string keeps memory linear.
    std::vector<int32_t> row(size_t(shorter.size()) + 1);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = int32_t(i);
    for (qsizetype j = 0; j < longer.size(); ++j) {
        // The next line overwrites row[0], yet the first substitution still needs the previous
        // row's value, so it is saved here and then carried along from column to column.
        int32_t diagonal = row[0];
        row[0] = int32_t(j + 1);
        for (qsizetype i = 0; i < shorter.size(); ++i) {
            const int32_t above = row[size_t(i) + 1];
            const int32_t cost = shorter[i] == longer[j] ? 0 : 1;
            row[size_t(i) + 1] = std::min({above + 1, row[size_t(i)] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row.back();
}
