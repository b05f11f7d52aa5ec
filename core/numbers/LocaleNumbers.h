#pragma once

#include <QString>
#include <cstdint>

// Numbers as the user types and reads them: the decimal and group
// separators of the default locale, which is the system's unless the
// program sets another. Rounding of halves goes to the even neighbour.

// The text as a finite number; false with value 0 for anything else
// (empty, letters, infinities, NaN).
bool LocaleTextToFloat(const QString& text, double& value);
// The number times 100 rounded to an integer; defaultValue and false when the
// text is no number or the hundredths do not fit an Integer.
bool LocaleTextToHundredths(const QString& text, int32_t& value, int32_t defaultValue);
// value / 100 with exactly two decimals.
QString HundredthsToLocaleText(int32_t value);
// At most 8 significant digits, no trailing zeros, no group separators.
QString FloatToGeneral(double value);
