/*
 * Drives the dialog that chooses which apparatus and notes entries an import takes over. The
 * dialog object is shared through Instance; Prepare fills its list and the model turns check marks
 * and the chosen method into answers for each entry. Execute does the whole round for two
 * documents and copies the model out only on OK. Under the Merge method notes entries are disabled
 * and answered with false, although their check marks are kept.
 */
#include "dialogs/templates/TMergeAppDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "document/TDatei.h"
#include "support/TestSupport.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The items as "caption [x]" (checked), "[ ]" (unchecked), "-" after a
// disabled one.
QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        items << item->text() + (item->checkState() == Qt::Checked ? " [x]" : " [ ]") +
                     (item->flags() & Qt::ItemIsEnabled ? "" : "-");
    }
    return items;
}

// Toggles the check mark of item row the way the keyboard does.
void Toggle(QListWidget& list, int row)
{
    // Space acts on the current item, so the row must be made current first. Rows count from 0
    // over the whole list with the apparatus entries on top: after three of them, row 4 is "Notes
    // 2".
    list.setFocus();
    list.setCurrentRow(row);
    QTest::keyClick(list.viewport(), Qt::Key_Space);
}

// Writes a small document whose format section holds the two counts, and returns the path so that
// the call can stand inside TDatei::Open. The notes count comes first here, whereas the dialog
// lists apparatus entries first.
QString WriteEdition(const QString& path, int32_t nNot, int32_t nApp)
{
    QByteArray bytes = "\xEF\xBB\xBFQRX_10.04\x01\x01";
    bytes += "{Format\\\\Version=100400\\nNotes=" + QByteArray::number(nNot) + "\\nApparatus=" +
             QByteArray::number(nApp) + "\\Format}\r\n";
    bytes += "{Text\\Gallia est omnis divisa.{S\\\\S}\r\n\\Text}\r\n\x01";
    WriteAll(path, bytes);
    return path;
}

}  // namespace

// The dialog is hidden, not freed, when closed: check marks and the
// method are there again when it is shown for the next import.
TEST(TMergeAppDlg, CheckMarksAndChoiceSurviveClosingAndReopening)
{
    EnsureApplication();
    QWidget owner;
    TMergeAppDlg& dlg = TMergeAppDlg::Instance(&owner);
    dlg.Prepare(2, 1, {"Apparatus 1", "Apparatus 2"}, {"Notes 1"});
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Import Apparatus/Notes Entries");
    EXPECT_EQ(Items(*dlg.CBLAppNot), QStringList({"Apparatus 1 [x]", "Apparatus 2 [x]", "Notes 1 [x]"}));
    Toggle(*dlg.CBLAppNot, 1);
    QTest::mouseClick(dlg.MergeBtn, Qt::LeftButton);
    // Merge greys the notes entry out but leaves it checked, so that Append can bring it back as
    // it was.
    EXPECT_EQ(Items(*dlg.CBLAppNot), QStringList({"Apparatus 1 [x]", "Apparatus 2 [ ]", "Notes 1 [x]-"}));
    QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());

    TMergeAppDlg& again = TMergeAppDlg::Instance(&owner);
    ASSERT_EQ(&again, &dlg);
    // The list grows by one entry of each sort. Known entries keep their marks, so "Apparatus 2"
    // stays unchecked, and the added ones start checked.
    again.Prepare(3, 2, {"Apparatus 1", "Apparatus 2", "Apparatus 3"}, {"Notes 1", "Notes 2"});
    again.show();
    EXPECT_TRUE(again.MergeBtn->isChecked());
    EXPECT_EQ(Items(*again.CBLAppNot), QStringList({"Apparatus 1 [x]", "Apparatus 2 [ ]", "Apparatus 3 [x]",
                                                    "Notes 1 [x]-", "Notes 2 [x]-"}));
    EXPECT_EQ(again.Model().GetAlgorithm(), TMergeAppModel::Merge);
    // The model counts from 1 within each sort: GetDoApp(2) asks for the entry in row 1.
    EXPECT_TRUE(again.Model().GetDoApp(1));
    EXPECT_FALSE(again.Model().GetDoApp(2));
    // "Notes 1" is still checked in the list; the answer is false because the method is Merge.
    EXPECT_FALSE(again.Model().GetDoNot(1));

    QTest::mouseClick(again.AppendBtn, Qt::LeftButton);
    Toggle(*again.CBLAppNot, 4);
    EXPECT_EQ(Items(*again.CBLAppNot), QStringList({"Apparatus 1 [x]", "Apparatus 2 [ ]", "Apparatus 3 [x]",
                                                    "Notes 1 [x]", "Notes 2 [ ]"}));
    EXPECT_TRUE(again.Model().GetDoNot(1));
    EXPECT_FALSE(again.Model().GetDoNot(2));
    again.hide();
}

// Run for two documents: the list is of the parts both have, OK answers
// the choice, Cancel answers nothing.
TEST(TMergeAppDlg, ExecuteAnswersTheChoice)
{
    TDialogTest t;
    QWidget owner;
    // The target has 2 notes and 1 apparatus, the source 1 and 3. The smaller count of each sort
    // is offered, which leaves one apparatus and one notes entry, the latter in row 1.
    TDatei* target = TDatei::Open(WriteEdition(t.Docs() + "/target.qrx", 2, 1), nullptr, false);
    TDatei* source = TDatei::Open(WriteEdition(t.Docs() + "/source.qrx", 1, 3), nullptr, false);
    TMergeAppDlg& dlg = TMergeAppDlg::Instance(&owner);
    TMergeAppModel choice;
    // Queued beforehand because Execute returns only when the dialog is closed; the timer fires
    // inside its event loop.
    QTimer::singleShot(0, &dlg, [&dlg] {
        Toggle(*dlg.CBLAppNot, 1);
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(dlg.Execute(*target, *source, choice));
    EXPECT_EQ(Items(*dlg.CBLAppNot), QStringList({"Apparatus 1 [x]", "Notes 1 [ ]"}));
    EXPECT_EQ(choice.GetAlgorithm(), TMergeAppModel::Append);
    EXPECT_TRUE(choice.GetDoApp(1));
    EXPECT_FALSE(choice.GetDoNot(1));

    // A new model shows that Cancel writes nothing: its item list is still empty afterwards.
    TMergeAppModel untouched;
    QTimer::singleShot(0, &dlg, [&dlg] { QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton); });
    EXPECT_FALSE(dlg.Execute(*target, *source, untouched));
    EXPECT_TRUE(untouched.Items().empty());
    source->CloseWithoutSaving();
    target->CloseWithoutSaving();
}
