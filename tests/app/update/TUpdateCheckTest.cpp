// The update check against a fake service (answers from a table) on the
// fake clock, then once through the real download on a loopback server.
#include "app/update/ManualUpdate.h"
#include "app/update/TDownloadUpdateFetcher.h"
#include "app/update/TUpdateCheck.h"
#include "app/update/TUpdateFetcher.h"
#include "app/update/UpdateAddresses.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "resources/StringTable.h"
#include "support/TLoopbackServer.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes Answer even when Succeeds is false, so a test can hand over a later date with a failed
// request and show that the check ignores the text. The URL is only recorded; it does not choose
// the answer.
class TFakeUpdateFetcher : public TUpdateFetcher {
public:
    bool Fetch(QWidget*, const QString& url, QString& answer) override
    {
        Requests << url;
        answer = Answer;
        return Succeeds;
    }
    QString Answer;
    bool Succeeds = true;
    QStringList Requests;
};

// The build date most cases compare with: an answer of 2024-02-01 is newer, 2024-01-01 itself is
// not.
constexpr const char* UpdateTestBuild = "2024-01-01";

class UpdateCheck : public testing::Test {
protected:
    // Every test starts on 1 March 2024, so an offer made without moving the clock is stored as
    // 20240301.
    void SetUp() override { FTest.Clock().FNow = QDateTime(QDate(2024, 3, 1), QTime(9, 0)); }
    QString Query() { return Settings().ReadString("Update", "Query", "<none>"); }

    TTestContext FTest;
    TFakeUpdateFetcher FFetcher;
};

}  // namespace

TEST_F(UpdateCheck, OffersOnlyANewerBuildAndKeepsTheDayOfTheOffer)
{
    // The failed request and the HTML page both carry 2025-01-01, a later date, so they would be
    // offered if the check looked only for a date in whatever text it got.
    struct {
        const char* name;
        QString build;
        QString answer;
        bool fetchSucceeds;
        int32_t frequency;
        bool offered;
    } cases[] = {
        {"newer", UpdateTestBuild, "2024-02-01\r\n", true, 2, true},
        {"equal", UpdateTestBuild, "2024-01-01", true, 2, false},
        {"older", UpdateTestBuild, "2023-12-24", true, 2, false},
        {"empty answer", UpdateTestBuild, "  \n", true, 2, false},
        {"a web page", UpdateTestBuild, "<html><body>2025-01-01</body></html>", true, 2, false},
        {"the request failed", UpdateTestBuild, "2025-01-01", false, 2, false},
        {"never", UpdateTestBuild, "2025-01-01", true, -1, false},
        {"build date of another form", "01.01.2024", "2025-01-01", true, 2, false},
        {"no build date", "", "2025-01-01", true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture. The first case leaves 20240301 behind, and with a frequency
        // of 2 nothing would be due before 3 March, so without this line the later cases would
        // send no request.
        Settings().DeleteKey("Update", "Query");
        FTest.UI().FBoxes.clear();
        // With No as the answer, CheckForUpdateAtStart returns false for an offered update too;
        // the box and the stored day are what tell the cases apart.
        FTest.UI().FAnswers = {MsgBox::IdNo};
        FFetcher.Requests.clear();
        FFetcher.Answer = c.answer;
        FFetcher.Succeeds = c.fetchSucceeds;
        Preferences().UpdateFrequency = c.frequency;
        EXPECT_FALSE(TUpdateCheck(FFetcher, c.build).CheckForUpdateAtStart());
        // A request needs a frequency of at least 0 and a build date with a dash at index 4.
        // "2024-01-01" has it, "01.01.2024" has a 1 there, and the size test keeps the empty
        // string from being indexed.
        const bool asks = c.frequency >= 0 && c.build.size() > 5 && c.build[4] == u'-';
        EXPECT_EQ(FFetcher.Requests.size(), asks ? 1 : 0);
        // ASSERT rather than EXPECT, because box 0 is read below and must exist.
        ASSERT_EQ(FTest.UI().FBoxes.size(), c.offered ? 1u : 0u);  // failures are never told at start
        // The day is stored with an offer only. After an equal, failed or unreadable answer the
        // key stays missing, so the frequency does not hold back the next start.
        EXPECT_EQ(Query(), c.offered ? "20240301" : "<none>");
        if (c.offered) {
            EXPECT_EQ(FTest.UI().FBoxes[0].text, LoadStr(372));
            EXPECT_EQ(FTest.UI().FBoxes[0].caption, "Update");
            EXPECT_EQ(FTest.UI().FBoxes[0].timeoutMs, 5000u);
        }
    }
    EXPECT_TRUE(FTest.Shell().FOpened.isEmpty());
}

TEST_F(UpdateCheck, TakingTheOfferOpensTheInstallerAndEndsTheStart)
{
    FFetcher.Answer = "2024-02-01";
    FTest.UI().FAnswers = {MsgBox::IdYes};
    // True means the installer address was handed to the shell and the program start should not go
    // on.
    EXPECT_TRUE(TUpdateCheck(FFetcher, UpdateTestBuild).CheckForUpdateAtStart());
    EXPECT_EQ(FTest.Shell().FOpened, QStringList{UpdateInstallerUrl()});
    EXPECT_TRUE(UpdateInstallerUrl().startsWith("https://"));

    // A browser that does not start takes no update, and says nothing.
    FTest.Shell().FSucceeds = false;
    // The offer above stored today's date, which would hold back the second check under a
    // frequency above 0.
    Settings().DeleteKey("Update", "Query");
    FTest.UI().FAnswers = {MsgBox::IdYes};
    EXPECT_FALSE(TUpdateCheck(FFetcher, UpdateTestBuild).CheckForUpdateAtStart());
    // The boxes were not cleared in between, so a message about the browser would show up as a
    // third one.
    EXPECT_EQ(FTest.UI().FBoxes.size(), 2u);  // the two offers
}

TEST_F(UpdateCheck, WaitsForTheFrequencyAfterAnOffer)
{
    FFetcher.Answer = "2024-02-01";
    Preferences().UpdateFrequency = 7;
    // The last offer was on 1 March and the frequency is 7, so the check is due on 8 March. The
    // two clock times below lie two minutes apart on either side of that midnight: calendar days
    // count, not hours.
    Settings().WriteString("Update", "Query", "20240301");
    FTest.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo};
    FTest.Clock().FNow = QDateTime(QDate(2024, 3, 7), QTime(23, 59));
    EXPECT_FALSE(TUpdateCheck(FFetcher, UpdateTestBuild).CheckForUpdateAtStart());
    EXPECT_TRUE(FFetcher.Requests.isEmpty());
    FTest.Clock().FNow = QDateTime(QDate(2024, 3, 8), QTime(0, 1));
    EXPECT_FALSE(TUpdateCheck(FFetcher, UpdateTestBuild).CheckForUpdateAtStart());
    EXPECT_EQ(FFetcher.Requests.size(), 1);
    // The new offer moves the stored day, and the next wait of seven days counts from 8 March.
    EXPECT_EQ(Query(), "20240308");
}

namespace {

// Stands in for the main window and logs the order in which the update asks it to close. The
// callbacks hold a pointer to this object, so it must stay where it is for as long as the
// TUpdateWindow is used. CloseAllowed is read when the query runs, not when Window() is called.
struct TRecordedWindow {
    TUpdateWindow Window()
    {
        return {[this] {
                    Log << "close query";
                    return CloseAllowed;
                },
                [this] { Log << "close"; }};
    }
    QStringList Log;
    bool CloseAllowed = true;
};

}  // namespace

TEST_F(UpdateCheck, ManualUpdateAsksOnlyWhenNothingNewerIsKnown)
{
    // The logs fix the order of steps: the close query comes first, then the browser, and the
    // window closes only once the browser has started. A refused query therefore opens nothing,
    // and a browser that fails leaves "close query" without "close".
    struct {
        const char* name;
        QString build;
        QString answer;
        bool fetchSucceeds;
        int32_t answerToQuestion;  // 0: no question
        bool closeAllowed, browserStarts;
        QStringList log;
        bool opened;
    } cases[] = {
        {"newer: no question", UpdateTestBuild, "2024-02-01", true, 0, true, true, {"close query", "close"}, true},
        {"equal, Yes", UpdateTestBuild, "2024-01-01", true, MsgBox::IdYes, true, true, {"close query", "close"}, true},
        {"equal, No", UpdateTestBuild, "2024-01-01", true, MsgBox::IdNo, true, true, {}, false},
        {"the request failed: no question", UpdateTestBuild, "", false, 0, true, true, {"close query", "close"}, true},
        {"a build date of another form: straight on", "unknown", "2024-01-01", true, 0, true, true,
         {"close query", "close"}, true},
        {"a document stays open", UpdateTestBuild, "2024-02-01", true, 0, false, true, {"close query"}, false},
        {"no browser: told, the program stays", UpdateTestBuild, "2024-02-01", true, 0, true, false, {"close query"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FTest.UI().FBoxes.clear();
        FTest.UI().FAnswers.clear();
        // For 0 the answer queue stays empty, as no question is expected.
        if (c.answerToQuestion != 0)
            FTest.UI().FAnswers.push_back(c.answerToQuestion);
        FTest.Shell().FOpened.clear();
        FTest.Shell().FSucceeds = c.browserStarts;
        FFetcher.Answer = c.answer;
        FFetcher.Succeeds = c.fetchSucceeds;
        TRecordedWindow window;
        window.CloseAllowed = c.closeAllowed;
        TUpdateCheck check(FFetcher, c.build);
        HelpInternetUpdate(check, nullptr, window.Window());
        EXPECT_EQ(window.Log, c.log);
        // The shell records the attempt even when it reports failure, which is why the case
        // without a browser expects one opened address.
        EXPECT_EQ(FTest.Shell().FOpened.size(), c.opened ? 1 : 0);
        // Comparing the whole list of texts also catches a box too many: only the question (371)
        // and the browser message (70) may appear, each in its own cases.
        QStringList texts;
        for (const auto& box : FTest.UI().FBoxes)
            texts << box.text;
        QStringList want;
        if (c.answerToQuestion != 0)
            want << LoadStr(371);
        if (!c.browserStarts)
            want << LoadStr(70);
        EXPECT_EQ(texts, want);
    }
}

// The real request: an HTTP answer of the loopback server, the service's
// error page and a server error.
TEST_F(UpdateCheck, TheDownloadAsksTheConfiguredSite)
{
    EnsureApplication();
    TLoopbackServer server;
    // Has to be written before the first request, since the request URL is built from this
    // setting. A plain http address is accepted here because it is the loopback.
    Settings().WriteString("Update", "Address", server.Url("/"));
    TDownloadUpdateFetcher fetcher;
    // The server error carries the later date 2025-01-01, so only its status can make the result
    // false. The same date ends in a line break, which must not make it look newer.
    struct {
        const char* name;
        TResponse response;
        bool newer;
    } cases[] = {
        {"a later date", {"200 OK", "text/plain", "2024-02-01"}, true},
        {"the same date", {"200 OK", "text/plain", "2024-01-01\n"}, false},
        {"an error page", {"200 OK", "text/html", "<html>not found</html>"}, false},
        {"a server error", {"500 Internal Server Error", "text/plain", "2025-01-01"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is the path with its query, exactly as requested. It is the same for every case,
        // so each response replaces the one before.
        server.FResponses["/gettime.php?fn=update/qrx32_10u.exe"] = c.response;
        EXPECT_EQ(TUpdateCheck(fetcher, UpdateTestBuild).UpdateIsNewer(), c.newer);
    }
    // One path for each case shows that every result came from a real request and none from an
    // earlier answer.
    EXPECT_EQ(server.FPaths.size(), 4);
    EXPECT_TRUE(FTest.UI().FBoxes.empty());
}
