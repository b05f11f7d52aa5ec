#pragma once

#include <QString>

// Common Windows font families and the freely available families made with
// the same advance widths, so that text set in one breaks the same way in
// the other. Names compare without regard to letter case.
//
// The twin of a family, or an empty string when it has none.
QString MetricTwinOf(const QString& family);
