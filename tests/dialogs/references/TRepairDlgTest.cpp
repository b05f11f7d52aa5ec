/*
 * Drives the repair dialog and the reference shift dialog by simulated clicks and keys and checks
 * what reaches the caller's number. The number is passed by reference: constructing TRepairDlg
 * sets it to 0, and only a confirmed dialog puts the typed value there. The first test works on
 * the dialog directly, the second goes through the launchers, whose return value tells OK from
 * Close.
 */
#include "dialogs/references/TRepairDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum class TAnswer { OkButton, CloseButton, EnterInBox, EscInBox };

void Answer(TRepairDlg& dlg, TAnswer how)
{
    switch (how) {
    case TAnswer::OkButton: QTest::mouseClick(dlg.OkBtn, Qt::LeftButton); break;
    case TAnswer::CloseButton: QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton); break;
    case TAnswer::EnterInBox: QTest::keyClick(dlg.SEWords, Qt::Key_Return); break;
    case TAnswer::EscInBox: QTest::keyClick(dlg.SEWords, Qt::Key_Escape); break;
    }
}

}  // namespace

TEST(TRepairDlg, OnlyOkHandsTheTypedNumberOn)
{
    EnsureApplication();
    struct TCase {
        const char* name;
        TAnswer how;
        int32_t words;
        int result;
    };
    const TCase cases[] = {
        {"OK", TAnswer::OkButton, -3, QDialog::Accepted},
        {"Close", TAnswer::CloseButton, 0, QDialog::Rejected},
        {"Enter typed in the box", TAnswer::EnterInBox, -3, QDialog::Accepted},
        {"Esc typed in the box", TAnswer::EscInBox, 0, QDialog::Rejected},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t words = 12;
        TRepairDlg dlg(nullptr, words);
        EXPECT_EQ(words, 0) << "nothing is shifted unless confirmed";
        dlg.show();
        // Selecting the shown value first makes the typed "-3" replace it instead of being added
        // to its digits.
        dlg.SEWords->selectAll();
        QTest::keyClicks(dlg.SEWords, "-3");
        Answer(dlg, c.how);
        EXPECT_EQ(dlg.result(), c.result);
        EXPECT_EQ(words, c.words);
    }
}

TEST(TRepairDlg, LaunchersAskForTheShiftAndFreeTheirDialogs)
{
    EnsureApplication();
    int32_t words = 5;
    // The handler is set up before the launcher is called, because the launcher returns only once
    // the dialog has been answered.
    WhenOpen<TRepairDlg>([](TRepairDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Repair References");
        dlg.SEWords->setValue(7);
        QTest::mouseClick(dlg.OkBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(ExecuteRepairDlg(nullptr, words));
    EXPECT_EQ(words, 7);

    WhenOpen<TReferenceShiftDlg>([](TReferenceShiftDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Shift Reference");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5073);
        dlg.SEWords->setValue(4);
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    });
    EXPECT_FALSE(ExecuteReferenceShiftDlg(nullptr, words));
    // The 7 left by the first dialog does not survive the cancelled one: words is 0 again.
    EXPECT_EQ(words, 0);
    // Deferred deletions wait for an event loop, so they are delivered by hand before looking for
    // a leftover dialog.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenDialog<TRepairDlg>(), nullptr);
}
