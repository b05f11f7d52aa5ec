/*
 * Checks the dialog that takes a typed list of witnesses to delete. OK first puts a question to
 * the user, and just a confirmed question closes the dialog and hands the list to the caller. The
 * test context answers the question from a prepared list and records the box, so no real message
 * box appears.
 */
#include "dialogs/application/TDeleteMssDlg.h"

#include "core/witnesses/WitnessLists.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(TDeleteMssDlg, OnlyAConfirmedOkTakesTheList)
{
    EnsureApplication();
    TTestContext test;
    // Witness 9 is never typed: it must survive the refused question and be gone after the
    // confirmed one.
    std::vector<TMs> mss{{9, 1}};
    TDeleteMssDlg dlg(nullptr, mss);
    dlg.show();
    EXPECT_TRUE(dlg.MMss->toPlainText().isEmpty());
    QTest::keyClicks(dlg.MMss, "3 5a 3");

    // The answer has to be in place before the click, since the question is asked while the click
    // is handled.
    test.UI().FAnswers = {MsgBox::IdCancel};
    dlg.OKBtn->click();
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(test.UI().FBoxes[0].text, LoadStr(542));
    EXPECT_EQ(test.UI().FBoxes[0].caption, "Confirm");
    EXPECT_EQ(test.UI().FBoxes[0].flags, MsgBox::OkCancel | MsgBox::IconQuestion);
    EXPECT_TRUE(dlg.isVisible()) << "Cancel in the question keeps the dialog open";
    EXPECT_EQ(dlg.MMss->toPlainText(), "3 5a 3");
    EXPECT_EQ(mss.size(), 1u);

    test.UI().FAnswers = {MsgBox::IdOk};
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(MsArrayToText(mss), "3, 5a") << "the witness typed twice counts once";
}

TEST(TDeleteMssDlg, LauncherOpensTheWitnessDialog)
{
    EnsureApplication();
    TTestContext test;
    std::vector<TMs> mss;
    // The typed 12 gives Cancel something to discard, so the empty list afterwards means more.
    WhenOpen<TDeleteMssDlg>([](TDeleteMssDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Delete Manuscripts");
        EXPECT_EQ(dlg.property("HelpContext").toInt(), 5016);
        dlg.MMss->setPlainText("12");
        dlg.CancelBtn->click();
    });
    EXPECT_EQ(ExecuteDeleteMssDlg(nullptr, mss), QDialog::Rejected);
    EXPECT_TRUE(mss.empty());
    EXPECT_TRUE(test.UI().FBoxes.empty()) << "Cancel asks nothing";
}
