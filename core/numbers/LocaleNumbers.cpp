/*
 * Converts between numbers and the text a user sees, through Qt's default locale.
 * LocaleTextToHundredths builds on LocaleTextToFloat, and both writers take their locale from
 * UserLocale.
 */
#include "core/numbers/LocaleNumbers.h"

#include "core/text/ValueRoutines.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

QLocale UserLocale()
{
    QLocale locale;
    // Affects writing only; LocaleTextToFloat uses the unmodified default locale.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace

bool LocaleTextToFloat(const QString& text, double& value)
{
    bool ok = false;
    const double read = QLocale().toDouble(text.trimmed(), &ok);
    value = ok && std::isfinite(read) ? read : 0.0;
    return ok && std::isfinite(read);
}

bool LocaleTextToHundredths(const QString& text, int32_t& value, int32_t defaultValue)
{
    double read = 0;
    // RoundToInt saturates; a number beyond the Integer range is refused
    // rather than silently clipped.
    constexpr double Limit = double(std::numeric_limits<int32_t>::max());
    // Checked before rounding: 30000000 would give 3000000000 hundredths, so the caller gets
    // defaultValue and false.
    if (!LocaleTextToFloat(text, read) || std::fabs(read * 100) >= Limit) {
        value = defaultValue;
        return false;
    }
    value = RoundToInt(read * 100);
    return true;
}

QString HundredthsToLocaleText(int32_t value)
{
    return UserLocale().toString(double(value) / 100, 'f', 2);
}

QString FloatToGeneral(double value)
{
    return UserLocale().toString(value, 'g', 8);
}
