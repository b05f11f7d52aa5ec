#pragma once

#include <QString>
#include <cstdint>

// The least number of single-unit insertions, deletions and substitutions
// that turn S1 into S2. Units are compared exactly (no case folding, no
// normalisation); a character outside the BMP counts as its two code units.
// 0 for equal strings, the other length when one is empty, never more than
// the longer length.
int32_t LevenshteinDistance(const QString& S1, const QString& S2);
