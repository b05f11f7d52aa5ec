#pragma once

#include <QString>
#include <cstdint>

// Edit distance of two UTF-16 strings: single-unit insertions, deletions and
// substitutions of cost 1, units compared exactly. A character outside the
// BMP counts as its two code units.
int32_t LevenshteinDistance(const QString& a, const QString& b);
