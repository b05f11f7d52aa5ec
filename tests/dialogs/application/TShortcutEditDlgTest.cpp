/*
 * Autotext entries are changed through the dialog, first in a local list and then, by way of the
 * launcher, in the one ShortCuts() returns. The dialog works on the list it was given, so changes
 * show in Count() while it is still open. TTestContext answers the input prompts from FInputs and
 * counts boxes and beeps.
 */
#include "dialogs/application/TShortcutEditDlg.h"

#include "core/text/TShortCuts.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(TShortcutEditDlg, ListsEntriesAsPlainTextAndEditsTheList)
{
    EnsureApplication();
    TTestContext test;
    TShortCuts list;
    list.Add("b", "{Fb\\bold\\F} text");
    list.Add("ms", "manuscript");
    list.Add("x", "\xCE\xB1");
    TShortcutEditDlg dlg(nullptr, list);
    EXPECT_EQ(dlg.windowTitle(), "Edit Autotext");
    EXPECT_EQ(dlg.property("HelpContext").toInt(), 5020);
    EXPECT_EQ(Captions(*dlg.LBShortcuts),
              QStringList({"b: bold text", "ms: manuscript", QString::fromUtf8("x: \xCE\xB1")}));

    dlg.LBShortcuts->setCurrentRow(0);
    // The one answer is the new name. The entry keeps its text and moves from first to last, as
    // "z" sorts after "ms" and "x".
    test.UI().FInputs = {"z"};
    dlg.BModify->click();
    EXPECT_EQ(Captions(*dlg.LBShortcuts),
              QStringList({"ms: manuscript", QString::fromUtf8("x: \xCE\xB1"), "z: bold text"}));

    const auto boxes = test.UI().FBoxes.size();
    // After the renaming, row 1 holds the Greek entry.
    dlg.LBShortcuts->setCurrentRow(1);
    dlg.BDelete->click();
    EXPECT_EQ(Captions(*dlg.LBShortcuts), QStringList({"ms: manuscript", "z: bold text"}));
    EXPECT_EQ(test.UI().FBoxes.size(), boxes) << "deleting asks nothing";
    EXPECT_EQ(list.Count(), 2);

    const int beeps = test.UI().FBeeps;
    emit dlg.LBShortcuts->itemDoubleClicked(dlg.LBShortcuts->item(0));  // cancelled
    EXPECT_EQ(test.UI().FBeeps, beeps + 1);
    EXPECT_EQ(list.Count(), 2);
}

TEST(TShortcutEditDlg, LauncherEditsTheProgramsList)
{
    EnsureApplication();
    TTestContext test;
    ShortCuts().Add("xy", "text");
    WhenOpen<TShortcutEditDlg>([](TShortcutEditDlg& dlg) {
        EXPECT_EQ(Captions(*dlg.LBShortcuts), QStringList{"xy: text"});
        // No row is chosen first: the dialog has to open with a current entry for this to delete
        // it.
        dlg.BDelete->click();
        dlg.BClose->click();
    });
    ExecuteShortcutEditDlg(nullptr);
    EXPECT_EQ(ShortCuts().Count(), 0);
}
