#pragma once

#include <QStringView>
#include <array>
#include <cstdint>

// The constant data behind TLanguageArray.

// One language. Row 0 is "No Language" (id 0), row 1 "No Proofing" (1024),
// rows 2 to 275 Windows language ids in ascending order, rows 276 to 280 the
// program's own negative ids. Names of right-to-left languages end with a
// left-to-right mark so that they display left to right.
struct TLanguageRow {
    QStringView N;
    int32_t ID;
    int32_t VCSpellID;  // 0 in every row
};

inline constexpr int32_t LanguageRowCount = 281;
extern const std::array<TLanguageRow, LanguageRowCount> LanguageRows;

// A quotation style: primary and secondary marks, some with a thin space on
// their inner side.
struct TQuoteStyle {
    QStringView Open1;
    QStringView Close1;
    QStringView Open2;
    QStringView Close2;
};

inline constexpr int32_t QuoteStyleCount = 16;
extern const std::array<TQuoteStyle, QuoteStyleCount> QuoteStyles;
