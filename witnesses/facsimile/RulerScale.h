#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The facsimile rulers' scale: one tick every 10^(N+1) tenths of a
// millimetre, Step zoomed pixels apart (at least 3).
struct TRulerScale {
    double Step = 0;  // zoomed pixels between ticks
    int32_t N = -1;   // -1: ticks of 1/10 mm, 0: mm, 1: cm ...
    QString Unit;     // "1/10mm", "mm", "cm", "dm", "m", "0m", "00m" ...
};

// The scale for zoomed pixels per tenth of a millimetre; none when that is
// not positive (no physical size known).
std::optional<TRulerScale> RulerScaleOf(double pixelsPerTmm);
QString RulerUnitName(int32_t n);

struct TRulerTick {
    double Position;  // pixels along the ruler
    int32_t Length;   // 6 at every 5th tick, else 3
    bool Labelled;    // every 10th tick carries its number
    int32_t Number;
    friend bool operator==(const TRulerTick&, const TRulerTick&) = default;
};

// Ticks k = 1, 2, ... at origin + k x step - scroll, while below limit.
std::vector<TRulerTick> RulerTicks(const TRulerScale& scale, double origin, int32_t scroll, double limit);

// A length in zoomed pixels as text: two decimals in the locale's number
// format and the unit ("12.50mm"); empty without a scale.
QString DistanceText(double zoomedPixels, double pictureBoxWidth, double physWidthTmm,
                     const QLocale& locale = QLocale::system());
