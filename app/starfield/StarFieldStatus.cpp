/*
 * Makes the text of the status line and the colours its characters cycle through.
 */
#include "app/starfield/StarFieldStatus.h"

#include <QDate>
#include <algorithm>

QString StarFieldStatusText(const QDateTime& now)
{
    constexpr double DayMs = 86400000.0;
    const qint64 days = now.date().toJulianDay() - QDate(2009, 12, 10).toJulianDay();
    const double fraction = now.time().msecsSinceStartOfDay() / DayMs;
    // Noon on 10 December 2009 gives 0 + 0.5 - 0.92, shown as "Y -0.42000 G".
    return QStringLiteral("Y ") + QString::number(double(days) + fraction - 0.92, 'f', 5) + QStringLiteral(" G");
}

QColor StarFieldPhaseColour(int32_t p)
{
    const auto level = [](int32_t v) { return std::clamp(v, 0, 255); };
    // Green is 254 at p = 0, 0 at 127 and 2 at 128.
    const int32_t green = p < 128 ? 2 * (127 - p) : 2 * (p - 127);
    return QColor(level(p), level(green), level(255 - p));
}
