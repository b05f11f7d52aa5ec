/*
 * Checks on which day an update check falls due and which sites may serve it. The schedule cases
 * pass plain dates and yyyymmdd numbers to UpdateCheckDue, so they need neither a clock nor
 * settings. The address cases first try the site rule on its own, then store a site in the
 * settings and read back the URLs built from it.
 */
#include "app/update/UpdateAddresses.h"
#include "app/update/UpdateSchedule.h"
#include "core/files/TQRXIniFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// The next check falls on calendar days after the last: adding the
// frequency to the yyyymmdd number named days no calendar has, and a
// yearly check came after four months.
TEST(UpdateSchedule, NextCheckFollowsTheCalendar)
{
    // Each case names the last day that is too early and the day after it, which pins the limit
    // exactly. From 20 January, 30 days are 11 to the end of the month and 19 in February, so 19
    // February is due and the 18th is not. A frequency of 0 is due on the day of the last check
    // itself.
    struct {
        const char* name;
        int32_t lastCheck, frequency;
        QDate notYet, due;
    } cases[] = {
        {"weekly", 20240101, 7, QDate(2024, 1, 7), QDate(2024, 1, 8)},
        {"monthly", 20240101, 30, QDate(2024, 1, 30), QDate(2024, 1, 31)},
        {"monthly from the 20th, into February", 20240120, 30, QDate(2024, 2, 18), QDate(2024, 2, 19)},
        {"twice a year", 20240101, 182, QDate(2024, 6, 30), QDate(2024, 7, 1)},
        {"yearly in a leap year", 20240101, 365, QDate(2024, 12, 30), QDate(2024, 12, 31)},
        {"every start", 20240101, 0, QDate(2023, 12, 31), QDate(2024, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(UpdateCheckDue(c.notYet, c.lastCheck, c.frequency));
        EXPECT_TRUE(UpdateCheckDue(c.due, c.lastCheck, c.frequency));
    }
    // As plain numbers 20240101 + 365 is 20240466, which is less than 20240501, so number
    // arithmetic would call 1 May due.
    EXPECT_FALSE(UpdateCheckDue(QDate(2024, 5, 1), 20240101, 365));
    EXPECT_FALSE(UpdateCheckDue(QDate(2030, 1, 1), 0, -1));           // never
    EXPECT_TRUE(UpdateCheckDue(QDate(2024, 1, 1), 0, 365));           // never checked
    EXPECT_TRUE(UpdateCheckDue(QDate(2024, 1, 1), 20241366, 365));    // no such day
    EXPECT_EQ(YmdNumber(QDate(2024, 2, 29)), 20240229);
    EXPECT_EQ(DayOfYmdNumber(20240229), QDate(2024, 2, 29));
}

TEST(UpdateAddresses, OnlyHttpsOrTheLoopbackServeTheCheck)
{
    struct {
        const char* site;
        bool accepted;
    } cases[] = {
        {"https://updates.example.org/", true},
        {"https://updates.example.org/lectiora", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost:8080/", true},
        {"http://[::1]:8080/", true},
        {"http://updates.example.org/", false},
        {"http://10.0.0.1/", false},
        {"ftp://updates.example.org/", false},
        {"https:///nohost", false},
        {"https://updates.example.org/?q=1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_EQ(IsAcceptedUpdateSite(QLatin1String(c.site)), c.accepted);
    }
    // Needed only from here on, where the settings come into play.
    TTestContext test;
    const QString defaultRequest = UpdateDateRequestUrl();
    EXPECT_TRUE(defaultRequest.startsWith("https://"));
    EXPECT_TRUE(defaultRequest.endsWith("/gettime.php?fn=update/qrx32_10u.exe"));
    Settings().WriteString("Update", "Address", "http://updates.example.org/");
    // A stored site that the rule refuses is passed over and the default site is used instead.
    EXPECT_EQ(UpdateDateRequestUrl(), defaultRequest);
    Settings().WriteString("Update", "Address", "http://127.0.0.1:8080/site");
    // The site has no slash at its end; one is put in, and port and path are kept.
    EXPECT_EQ(UpdateDateRequestUrl(), "http://127.0.0.1:8080/site/gettime.php?fn=update/qrx32_10u.exe");
    EXPECT_EQ(UpdateInstallerUrl(), "http://127.0.0.1:8080/site/update/qrx32_10u.exe");
}
