/*
 * Tests the message box that closes itself after a time-out: how flags choose its looks, which
 * result it returns, how it counts down and how it sizes itself. ShowModal blocks, so the tests
 * hand WhenModal a callback that runs while the box is open and moves the fake clock or presses a
 * button. The flags pick icon and buttons, and the buttons in turn settle the result for a key, a
 * click or the end of the time.
 */
#include "editor/popups/TTimeOutDlg.h"

#include "tests/editor/WidgetTestSupport.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString ShortText = QStringLiteral("Could not find the file.");

// Shows the box and lets the time run out on the fake clock.
int32_t TimeOutResult(TTestContext& t, TTimeOutDlg& dlg, int32_t timeOutMs)
{
    // Has to be set up before ShowModal, which does not return until the box has closed.
    WhenModal([&](QWidget*) { t.Clock().Advance(uint32_t(timeOutMs)); });
    return dlg.ShowModal(timeOutMs);
}

}  // namespace

TEST(TTimeOutDlg, IconButtonsAndTimeUpResultByFlags)
{
    PrepareWidgetTests();
    // The last hex digit selects the buttons and the one before it the icon: 0x31 and 0x35 share
    // icon 2 but differ in buttons. When time is up, the second button's result is returned if
    // there is one, as 7 for Yes/No, otherwise OK's 1.
    struct {
        const char* name;
        uint32_t flags;
        int32_t icon;
        bool secondButton;
        QString first;
        int32_t timeUp;
    } cases[] = {
        {"question, Yes/No", 0x24, 1, true, "&Yes", 7},
        {"information, OK", 0x40, 3, false, "OK", 1},
        {"exclamation, OK/Cancel", 0x31, 2, true, "OK", 2},
        {"exclamation, Retry/Cancel", 0x35, 2, true, "&Retry", 2},
        {"stop, OK", 0x10, 0, false, "OK", 1},
        {"no icon", 0x00, -1, false, "OK", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext t;
        TTimeOutDlg dlg(nullptr, "Caption", ShortText, c.flags);
        EXPECT_EQ(dlg.IconIndex(), c.icon);
        EXPECT_EQ(dlg.Image->isHidden(), c.icon < 0);
        EXPECT_EQ(dlg.BCancel->isHidden(), !c.secondButton);
        EXPECT_EQ(dlg.BOK->text(), c.first);
        EXPECT_EQ(TimeOutResult(t, dlg, 3000), c.timeUp);
    }
}

TEST(TTimeOutDlg, ButtonOrKeyBeforeTheTimeReturnsItsOwnResult)
{
    PrepareWidgetTests();
    // Esc picks the second button where there is one, so Yes/No gives 7, while the close command
    // on the same box gives 2.
    struct {
        const char* name;
        uint32_t flags;
        std::function<void(TTimeOutDlg&)> press;
        int32_t want;
    } cases[] = {
        {"Esc on a single OK", 0x40, [](TTimeOutDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 1},
        {"Esc on Yes/No", 0x24, [](TTimeOutDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 7},
        {"Enter on OK/Cancel", 0x31, [](TTimeOutDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1},
        {"click Yes", 0x24, [](TTimeOutDlg& d) { QTest::mouseClick(d.BOK, Qt::LeftButton); }, 6},
        {"click Cancel", 0x35, [](TTimeOutDlg& d) { QTest::mouseClick(d.BCancel, Qt::LeftButton); }, 2},
        {"close command", 0x24, [](TTimeOutDlg& d) { d.close(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext t;
        TTimeOutDlg dlg(nullptr, "Caption", ShortText, c.flags);
        WhenModal([&](QWidget*) {
            t.Clock().Advance(1500);
            c.press(dlg);
        });
        EXPECT_EQ(dlg.ShowModal(5000), c.want);
        // The press comes 1500 ms into 5000, with the countdown still running, so the box must
        // stop its timer itself.
        EXPECT_EQ(t.Timers().ActiveCount(), 0);
    }
}

// 2500 ms count 2, 1 and then 0 after a shortened half-second tick; the
// box closes 2.5 s after it opened, not a tick later.
TEST(TTimeOutDlg, CountdownShortensTheLastTick)
{
    PrepareWidgetTests();
    TTestContext t;
    TTimeOutDlg dlg(nullptr, "Caption", ShortText, 0x40);
    QStringList seen;
    // The text is "Closes in 0 s" both at 2499 and at 2500, so the visibility is recorded too.
    auto look = [&](const char* when) {
        seen << QString::fromLatin1(when) + u':' + dlg.LTimeLeft->text()
                    + (dlg.isVisible() ? QString() : QStringLiteral(" closed"));
    };
    WhenModal([&](QWidget*) {
        look("0");
        t.Clock().Advance(999);
        look("999");
        t.Clock().Advance(1);
        look("1000");
        t.Clock().Advance(1000);
        look("2000");
        t.Clock().Advance(499);
        look("2499");
        t.Clock().Advance(1);
        look("2500");
    });
    EXPECT_EQ(dlg.ShowModal(2500), 1);
    EXPECT_EQ(seen.join(u" | "),
              "0:Closes in 2 s | 999:Closes in 2 s | 1000:Closes in 1 s | 2000:Closes in 0 s"
              " | 2499:Closes in 0 s | 2500:Closes in 0 s closed");
}

TEST(TTimeOutDlg, WidthFollowsTheText)
{
    PrepareWidgetTests();
    TTestContext t;
    TTimeOutDlg shortBox(nullptr, "Caption", ShortText, 0x40);
    EXPECT_EQ(shortBox.width(), 280);
    const QString longText = QStringLiteral("A rather long message about a missing file. ").repeated(4);
    TTimeOutDlg longBox(nullptr, "Caption", longText, 0x40);
    EXPECT_GT(longBox.width(), 280);
    // right() and bottom() name the last pixel inside, hence the 1; the margins are 5 pixels
    // beside and 65 below the text.
    EXPECT_EQ(longBox.width(), longBox.LText->geometry().right() + 1 + 5);
    EXPECT_EQ(longBox.height(), longBox.LText->geometry().bottom() + 1 + 65);
}
