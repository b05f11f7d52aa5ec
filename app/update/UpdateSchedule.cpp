#include "app/update/UpdateSchedule.h"

int32_t YmdNumber(const QDate& day)
{
    return day.year() * 10000 + day.month() * 100 + day.day();
}

QDate DayOfYmdNumber(int32_t ymd)
{
    if (ymd <= 0)
        return {};
    return QDate(ymd / 10000, ymd / 100 % 100, ymd % 100);
}

// Calendar days, not the sum of the numbers: adding 365 to 20240101 named
// day 66 of April, and the yearly check came after four months.
bool UpdateCheckDue(const QDate& today, int32_t lastCheckYmd, int32_t frequencyDays)
{
    if (frequencyDays < 0)
        return false;
    const QDate last = DayOfYmdNumber(lastCheckYmd);
    if (!last.isValid())
        return true;
    return today >= last.addDays(frequencyDays);
}
