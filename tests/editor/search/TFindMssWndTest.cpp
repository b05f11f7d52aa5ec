/*
 * Drives the window that searches by witnesses through real clicks and keys, and checks the chain
 * behind it. The typed lists are normalised, stored in the global FindMssData, recorded as a macro
 * message and then sent as a command to the active document window. A logging TDChildCommandOps
 * takes the place of the real search, and hooks note when the search limit is set or cleared. Ops,
 * hooks and search data are shared by the whole process, so the fixture puts them back after each
 * test.
 */
#include "editor/search/TFindMssWnd.h"

#include "tests/editor/DChildTestSupport.h"
#include "support/TestSupport.h"

#include "core/search/FindReplData.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TMacroMsg.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/search/TFindReplaceWnd.h"
#include "editor/window/TDChildCommandOps.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Whatever way a command takes in the document window, it is logged with
// the number of macro items recorded by then.
class TMssLoggingOps : public TDChildCommandOps {
public:
    explicit TMssLoggingOps(QStringList& log) : FLog(log) {}
    bool Search(TDChild&, int32_t id) override { return Note(id); }
    bool Operation(TDChild&, int32_t id, const TCommandArg&) override { return Note(id); }
    void DocumentCommand(TDatei&, int32_t id, const TCommandArg&) override { Note(id); }

private:
    bool Note(int32_t id)
    {
        // The count is taken when the command arrives, so "41054 after 1" proves that the message
        // had been recorded before the search was sent.
        FLog << QStringLiteral("%1 after %2").arg(id).arg(RepeatMsg().nMsg());
        return true;
    }
    QStringList& FLog;
};

// Every test starts with the witness window open over an active document with one paragraph.
class TWitnessSearchTest : public ::testing::Test {
protected:
    TWitnessSearchTest()
    {
        TDChildCommandOps::Install(std::make_unique<TMssLoggingOps>(Commands));
        // The hooks must be in place before ShowFindMssWnd, because opening the window already
        // calls SetSearchUntil.
        FindWindowHooks().SetSearchUntil = [this] { Limits << QStringLiteral("set"); };
        FindWindowHooks().ClearSearchUntil = [this] { Limits << QStringLiteral("cleared"); };
        FindMssData() = TFindMssData{};
        D = Fixture.MakeDocument("alpha beta\r\n");
        W = &TDChildFixture::Window(*D);
        Fixture.Host().ActivateMDIChild(W);
        Wnd = qobject_cast<TFindMssWnd*>(ShowFindMssWnd(nullptr));
        QApplication::processEvents();
    }
    ~TWitnessSearchTest() override
    {
        // Wnd is a QPointer and reads as null once a test has closed the window and it has been
        // deleted.
        if (Wnd)
            Wnd->close();
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TDChildCommandOps::Install(nullptr);
        // The hooks capture this, so they must not outlive the fixture.
        FindWindowHooks() = TFindWindowHooks{};
        FindMssData() = TFindMssData{};
    }

    static void Type(QPlainTextEdit* field, const QString& text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Both logs are declared before Fixture and so are destroyed after it; the ops object and the
    // hooks write into them by reference.
    QStringList Commands;
    QStringList Limits;
    TDChildFixture Fixture;
    TDatei* D = nullptr;
    TDChild* W = nullptr;
    QPointer<TFindMssWnd> Wnd;
};

}  // namespace

TEST_F(TWitnessSearchTest, FindNextNormalisesRecordsAndSearches)
{
    ASSERT_NE(Wnd, nullptr);
    EXPECT_EQ(Limits, QStringList{QStringLiteral("set")});  // opening frees the search of a stale limit
    // The second 5 is dropped and the order of first mention is kept, so the result is "5, 2" and
    // not a sorted list.
    Type(Wnd->FindMss, QStringLiteral("5 2 5"));
    Type(Wnd->FindNotMss, QStringLiteral("7;7"));
    Type(Wnd->MRules, QStringLiteral("!4"));
    RepeatMsg().StartRecording(nullptr);
    QTest::mouseClick(Wnd->BFindNext, Qt::LeftButton);
    RepeatMsg().StopRecording();

    EXPECT_EQ(Wnd->FindMss->toPlainText(), QStringLiteral("5, 2"));
    EXPECT_EQ(Wnd->FindNotMss->toPlainText(), QStringLiteral("7"));
    EXPECT_EQ(Wnd->MRules->toPlainText(), QStringLiteral("!4"));
    const TFindMssData& data = FindMssData();
    EXPECT_EQ(MsArrayToText(data.Present), QStringLiteral("5, 2"));
    EXPECT_EQ(MsArrayToText(data.Absent), QStringLiteral("7"));
    EXPECT_EQ(data.Rules, QByteArray("!4"));
    // Recorded first, then sent to the document window.
    EXPECT_EQ(Commands, QStringList{QStringLiteral("41054 after 1")});
    ASSERT_EQ(RepeatMsg().nMsg(), 1);
    EXPECT_EQ(RepeatMsg().Msg(0).Msg(), MacroIds::MsgFindOption);
    // One message carries the whole search: present witnesses, absent witnesses and rules all come
    // back from it below.
    EXPECT_EQ(RepeatMsg().Msg(0).WParam(), 10u);

    // Played back, the recorded message sets the same search again.
    const TMacroMsg played(RepeatMsg().Msg(0).ToLine());
    // Emptied first, so that the values checked below can only come from the playback.
    FindMssData() = TFindMssData{};
    TMacroValue value;
    played.MakeValue(value);
    W->PerformMessage(played.Msg(), played.WParam(), value.LParam);
    EXPECT_EQ(MsArrayToText(FindMssData().Present), QStringLiteral("5, 2"));
    EXPECT_EQ(MsArrayToText(FindMssData().Absent), QStringLiteral("7"));
    EXPECT_EQ(FindMssData().Rules, QByteArray("!4"));
}

TEST_F(TWitnessSearchTest, SwitchSwapsWitnessesToFindAndToExclude)
{
    Type(Wnd->FindMss, QStringLiteral("1 2"));
    Type(Wnd->FindNotMss, QStringLiteral("4"));
    QTest::mouseClick(Wnd->BExchange, Qt::LeftButton);
    EXPECT_EQ(Wnd->FindMss->toPlainText(), QStringLiteral("4"));
    // The swap normalises the lists as well: "1 2" arrives as "1, 2". It also updates the stored
    // data, but starts no search.
    EXPECT_EQ(Wnd->FindNotMss->toPlainText(), QStringLiteral("1, 2"));
    EXPECT_EQ(MsArrayToText(FindMssData().Present), QStringLiteral("4"));
    EXPECT_EQ(MsArrayToText(FindMssData().Absent), QStringLiteral("1, 2"));
    EXPECT_TRUE(Commands.isEmpty());
}

// The fields take no line breaks: Enter searches, and a pasted break
// separates witnesses as a blank would.
TEST_F(TWitnessSearchTest, EnterSearchesAndLineBreaksSeparate)
{
    // Setting the text directly brings in the line break, which typing could not, as Enter starts
    // the search.
    Wnd->FindMss->setPlainText(QStringLiteral("3\n6"));
    QTest::keyClick(Wnd->FindMss, Qt::Key_Return);
    EXPECT_EQ(Wnd->FindMss->toPlainText(), QStringLiteral("3, 6"));
    EXPECT_EQ(Commands.size(), 1);
}

TEST_F(TWitnessSearchTest, OneWindowThatLeavesTheLimitAndClosesOnCancel)
{
    Type(Wnd->FindMss, QStringLiteral("8"));
    // A second call returns the window already open and does not reload its fields from the stored
    // data.
    EXPECT_EQ(ShowFindMssWnd(nullptr), Wnd.data());
    EXPECT_EQ(Wnd->FindMss->toPlainText(), QStringLiteral("8"));  // the typing stays
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(Wnd, &deactivate);
    // The second ShowFindMssWnd added no further "set", and losing the activation clears the
    // limit.
    EXPECT_EQ(Limits, (QStringList{QStringLiteral("set"), QStringLiteral("cleared")}));
    QTest::mouseClick(Wnd->Cancel, Qt::LeftButton);
    // The window is no longer offered as the current one right after Cancel; that the object
    // itself is gone is checked after Settle.
    EXPECT_EQ(FindMssWnd(), nullptr);
    TDChildFixture::Settle();
    EXPECT_TRUE(Wnd.isNull());
    // Reopened, it shows the search as the record holds it.
    FindMssData().Present = {{9, 1}};
    Wnd = qobject_cast<TFindMssWnd*>(ShowFindMssWnd(nullptr));
    ASSERT_NE(Wnd, nullptr);
    EXPECT_EQ(Wnd->FindMss->toPlainText(), QStringLiteral("9"));
}
