#pragma once

#include <QDate>
#include <cstdint>

// When the automatic update check is due. The day of the last positive
// check is kept as a yyyymmdd number ("Update"/"Query"); the next check
// falls frequencyDays calendar days after it. 0 or an unreadable day
// counts as never checked; a negative frequency never checks.
int32_t YmdNumber(const QDate& day);
QDate DayOfYmdNumber(int32_t ymd);  // invalid for 0 or a number naming no day
bool UpdateCheckDue(const QDate& today, int32_t lastCheckYmd, int32_t frequencyDays);
