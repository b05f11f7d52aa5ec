/*
 * Tests the message-box helpers, which take text and caption as string-table numbers. The first
 * two tests use an interaction object that records each box and answers at once; the rest install
 * the Qt one and answer real modal boxes. For those, a WhenModal callback has to be queued before
 * the call, since the call does not return until the box is closed. The modal-phase count is
 * shared state: it rises while a box is up and must be back at 0 afterwards, even when filling in
 * the text throws.
 */
#include "editor/popups/MessageBoxes.h"

#include "tests/editor/WidgetTestSupport.h"
#include "core/numbers/NumberParsing.h"
#include "editor/popups/TQtInteraction.h"
#include "platform/ModalCounts.h"
#include "support/TTestContext.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Notes the modal-phase count each box sees.
class TPhaseProbe : public TRecordingInteraction {
public:
    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override
    {
        // Read inside the call, because the phase is over again by the time the helper returns.
        FPhases.push_back(ModalPhaseCount());
        return TRecordingInteraction::MessageBox(text, caption, flags);
    }
    std::vector<int32_t> FPhases;
};

}  // namespace

TEST(MessageBoxes, FormatFilledFromTheArguments)
{
    TTestContext t;
    struct {
        const char* name;
        int32_t id;
        QVariantList args;
        QString want;
    } cases[] = {
        {"text", 18, {QStringLiteral("a.qrx")}, "Do you want to save \na.qrx?"},
        {"integers", 278, {12}, "12 entries were successfully transferred."},
        {"id without text", 99999, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the one box counted below is the one this case put up.
        t.UI().FBoxes.clear();
        EXPECT_EQ(ResFmtMessageBoxWnd(nullptr, c.id, 17, MsgBox::YesNo, c.args), MsgBox::IdYes);
        ASSERT_EQ(t.UI().FBoxes.size(), 1u);
        EXPECT_EQ(t.UI().FBoxes[0].text, c.want);
        EXPECT_EQ(t.UI().FBoxes[0].caption, "Close File");
    }
    // A number without text does not suppress the box: it still appears, with an empty text, and
    // is answered. The variant without arguments behaves the same way.
    EXPECT_EQ(ResMessageBoxWnd(nullptr, 99999, 17, MsgBox::Ok), MsgBox::IdOk);
    EXPECT_EQ(t.UI().FBoxes.back().text, "");
}

TEST(MessageBoxes, ModalPhaseHeldWhileTheBoxIsUpAndEndedOnFailure)
{
    TTestContext t;
    auto probe = std::make_unique<TPhaseProbe>();
    // The reference is taken before the move; the context owns the object from then on, and the
    // test goes on reading its records.
    TPhaseProbe& ui = *probe;
    t.Context().SetUI(std::move(probe));
    ResMessageBoxWnd(nullptr, 17, 17, MsgBox::Ok);
    ResFmtMessageBoxCtl(nullptr, 278, 17, MsgBox::Ok, {3});
    // Both entry points hold one phase. The second value is 1 and not 2 because the first call had
    // already ended its own.
    EXPECT_EQ(ui.FPhases, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(ModalPhaseCount(), 0);
    // The text needs an integer, as in "12 entries", and "many" does not convert.
    EXPECT_THROW(ResFmtMessageBoxWnd(nullptr, 278, 17, MsgBox::Ok, {QStringLiteral("many")}), EConvertError);
    EXPECT_THROW(ResFmtMessageBoxWnd(nullptr, 277, 17, MsgBox::Ok, {1, 2}), EConvertError);
    EXPECT_EQ(ModalPhaseCount(), 0);
    // Still the two boxes from above: the calls that threw failed before showing one.
    EXPECT_EQ(ui.FBoxes.size(), 2u);
}

TEST(MessageBoxes, QtBoxAnswersWithThePlatformIds)
{
    PrepareWidgetTests();
    struct {
        const char* name;
        uint32_t flags;
        // Enter presses the default button, which is the first one unless a DefButton flag moves
        // it: Yes/No answers Yes, but with DefButton2 it answers No. Esc answers Cancel where
        // there is such a button.
        Qt::Key key;
        int32_t want;
    } cases[] = {
        {"OK, Enter", MsgBox::Ok | MsgBox::IconInformation, Qt::Key_Return, MsgBox::IdOk},
        {"OK/Cancel, Esc", MsgBox::OkCancel, Qt::Key_Escape, MsgBox::IdCancel},
        {"Yes/No, Enter", MsgBox::YesNo | MsgBox::IconQuestion, Qt::Key_Return, MsgBox::IdYes},
        {"Yes/No second default, Enter", MsgBox::YesNo | MsgBox::DefButton2, Qt::Key_Return, MsgBox::IdNo},
        {"Yes/No/Cancel third default, Enter", MsgBox::YesNoCancel | MsgBox::DefButton3, Qt::Key_Return,
         MsgBox::IdCancel},
        {"Retry/Cancel, Esc", MsgBox::RetryCancel, Qt::Key_Escape, MsgBox::IdCancel},
        {"Abort/Retry/Ignore, Enter", MsgBox::AbortRetryIgnore, Qt::Key_Return, MsgBox::IdAbort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext t;
        InstallQtInteraction();
        // No real count is -1, so the check below also fails if the callback never ran.
        int32_t phases = -1;
        WhenModal([&](QWidget* box) {
            phases = ModalPhaseCount();
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(ResMessageBoxWnd(nullptr, 18, 17, c.flags), c.want);
        EXPECT_EQ(phases, 2);  // the routine's phase and the box's own
        EXPECT_EQ(ModalPhaseCount(), 0);
    }
}

TEST(MessageBoxes, QtBoxShowsTextCaptionAndIcon)
{
    PrepareWidgetTests();
    TTestContext t;
    InstallQtInteraction();
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The values are copied out while the box is up, as it cannot be relied on after the call.
    // Clicking No is what ends the box and lets the call return.
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ResFmtMessageBoxWnd(nullptr, 18, 17, MsgBox::YesNo | MsgBox::IconQuestion,
                                  {QStringLiteral("b.qrx")}),
              MsgBox::IdNo);
    EXPECT_EQ(text, "Do you want to save \nb.qrx?");
    EXPECT_EQ(caption, "Close File");
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(MessageBoxes, QtSelfClosingBoxRunsOnTheFakeClock)
{
    PrepareWidgetTests();
    TTestContext t;
    InstallQtInteraction();
    QString text;
    WhenModal([&](QWidget* box) {
        text = box->windowTitle();
        // Advances the fake clock by exactly the timeout passed below, so the box closes without a
        // real wait. No button is pressed: for a Yes/No box, running out of time counts as No.
        t.Clock().Advance(4000);
    });
    EXPECT_EQ(ResFmtTimeOutMessageBox(nullptr, 318, 317, MsgBox::YesNo | MsgBox::IconQuestion,
                                      {QStringLiteral("c.qrx")}, 4000),
              MsgBox::IdNo);
    EXPECT_EQ(text, LoadStr(317));
}

TEST(MessageBoxes, QtInputQueryAndBox)
{
    PrepareWidgetTests();
    TTestContext t;
    InstallQtInteraction();
    // Prepares the answer for the next box only, so it is called before each query. The callback
    // runs after this function has returned and therefore captures the text and the key by copy.
    auto type = [](const QString& typed, Qt::Key key) {
        WhenModal([=](QWidget* box) {
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->setText(typed);
            QTest::keyClick(box, key);
        });
    };
    QString value = QStringLiteral("old");
    type(QStringLiteral("new"), Qt::Key_Return);
    EXPECT_TRUE(ResInputQuery(17, 18, value));
    EXPECT_EQ(value, "new");
    type(QStringLiteral("other"), Qt::Key_Escape);
    // Esc leaves the variable as it was: the field held "other", but value keeps the "new" from
    // the accepted query.
    EXPECT_FALSE(ResInputQuery(17, 18, value));
    EXPECT_EQ(value, "new");
    type(QStringLiteral("typed"), Qt::Key_Escape);
    // The box variant has no success flag; on Esc it returns the default passed in, not the typed
    // text.
    EXPECT_EQ(ResInputBox(17, 18, QStringLiteral("default")), "default");
    type(QStringLiteral("typed"), Qt::Key_Return);
    EXPECT_EQ(ResInputBox(17, 18, QStringLiteral("default")), "typed");
}
