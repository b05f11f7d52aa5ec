/*
 * A TChapter record is opened in the dialog, its controls are compared or changed, and OK writes
 * them back into the same record. LineNumber carries three states in one integer: a start number,
 * -1 for continuing, and NotSetInt for undefined, which the check box shows as unchecked, checked
 * and partially checked. ChapterOf builds the records and TypeLineNumber types as a user would.
 */
#include "dialogs/chapter/TChapterDlg.h"

#include "core/format/FormatAlgebra.h"
#include "core/sections/TChapter.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The defaults match what the opening test expects in its rows: entry 1 in the chapter list, entry
// 0 in the page list and style 3.
TChapter ChapterOf(int32_t lineNumber, int32_t chapterAndLine = 1, int32_t pageInitial = 0, int32_t nrTyp = 3)
{
    TChapter ch;
    ch.LineNumber = lineNumber;
    ch.ChapterAndLine = chapterAndLine;
    ch.PageInitial = pageInitial;
    ch.NrTyp = nrTyp;
    return ch;
}

// Key events make the field emit textEdited, which setText does not. The old number is selected
// and deleted first, so the text replaces it instead of being added to it.
void TypeLineNumber(TChapterDlg& dlg, const QString& text)
{
    dlg.ELineNumber->selectAll();
    QTest::keyClick(dlg.ELineNumber, Qt::Key_Delete);
    QTest::keyClicks(dlg.ELineNumber, text);
}

}  // namespace

TEST(TChapterDlg, OpensFromTheRecord)
{
    EnsureApplication();
    TTestContext test;
    struct {
        const char* name;
        TChapter ch;
        Qt::CheckState cont;
        QString number;
        int32_t style;
        // The third state is offered only for an undefined number; a record with a definite value
        // can be switched between checked and unchecked alone.
        bool tristate;
    } cases[] = {
        {"line number not set", ChapterOf(FormatAlgebra::NotSetInt), Qt::PartiallyChecked, "", 3, true},
        {"continue", ChapterOf(-1), Qt::Checked, "", 3, false},
        {"start at 7", ChapterOf(7), Qt::Unchecked, "7", 3, false},
        {"no style", ChapterOf(7, 1, 0, 0), Qt::Unchecked, "7", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChapter ch = c.ch;
        TChapterDlg dlg(nullptr, ch);
        EXPECT_EQ(dlg.windowTitle(), "Chapter");
        EXPECT_EQ(dlg.BLineNrContinue->checkState(), c.cont);
        EXPECT_EQ(dlg.BLineNrContinue->isTristate(), c.tristate);
        EXPECT_EQ(dlg.ELineNumber->text(), c.number);
        // Only a checked box locks the field. In the undefined state it stays open, so that a
        // number can be typed straight away.
        EXPECT_EQ(dlg.ELineNumber->isEnabled(), c.cont != Qt::Checked);
        // Styles are compared by the number stored with the entry, not by position. Style 0
        // selects no entry, which the test expresses as -1.
        EXPECT_EQ(dlg.CBNrTyp->currentIndex() < 0 ? -1 : dlg.CBNrTyp->currentData().toInt(), c.style);
        EXPECT_EQ(dlg.CBChapterLine->currentIndex(), 1);
        EXPECT_EQ(dlg.CBPageInitial->currentIndex(), 0);
    }
}

TEST(TChapterDlg, TypedStartNumberAndContinueStates)
{
    EnsureApplication();
    TTestContext test;
    struct {
        const char* name;
        int32_t opened;
        QString typed;  // empty: nothing typed
        Qt::CheckState setTo;  // set after typing when setIt
        bool setIt;
        // "-3" loses its sign and stores 3, so a typed number cannot be mistaken for the -1 that
        // means continue. "x" stores NotSetInt, and the 5 the record opened with is not kept.
        int32_t want;
    } cases[] = {
        {"typing 12 unchecks continue", FormatAlgebra::NotSetInt, "12", Qt::Unchecked, false, 12},
        {"minus 3 stores 3", 5, "-3", Qt::Unchecked, false, 3},
        {"checked stores -1", 5, "", Qt::Checked, true, -1},
        {"indeterminate stores undefined", FormatAlgebra::NotSetInt, "", Qt::Unchecked, false,
         FormatAlgebra::NotSetInt},
        {"no number stores undefined", 5, "x", Qt::Unchecked, false, FormatAlgebra::NotSetInt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TChapter ch = ChapterOf(c.opened);
        TChapterDlg dlg(nullptr, ch);
        if (!c.typed.isEmpty()) {
            TypeLineNumber(dlg, c.typed);
            if (c.typed == "12") {
                EXPECT_EQ(dlg.BLineNrContinue->checkState(), Qt::Unchecked);
            }
        }
        if (c.setIt)
            dlg.BLineNrContinue->setCheckState(c.setTo);
        dlg.OKBtn->click();
        EXPECT_EQ(ch.LineNumber, c.want);
    }
}

TEST(TChapterDlg, PageBreakListOnlyWhereTheChapterIsPrinted)
{
    EnsureApplication();
    TTestContext test;
    TChapter ch = ChapterOf(1, 0);
    TChapterDlg dlg(nullptr, ch);
    // Indexed by the entry of the chapter list: 0, 3 and 6 switch the page list off. The record
    // already opens on entry 0, where setting the index again emits no change signal, so the first
    // value also checks the state after construction.
    const bool want[] = {false, true, true, false, true, true, false};
    for (int32_t item = 0; item < 7; ++item) {
        SCOPED_TRACE(item);
        dlg.CBChapterLine->setCurrentIndex(item);
        EXPECT_EQ(dlg.CBPageInitial->isEnabled(), want[item]);
    }
}

TEST(TChapterDlg, OkStoresListsAndStyle)
{
    EnsureApplication();
    TTestContext test;
    // With -1 throughout, the lists open without a selection, and OK must not turn that into entry
    // 0.
    TChapter ch = ChapterOf(1, -1, -1, -1);
    TChapterDlg dlg(nullptr, ch);
    EXPECT_EQ(dlg.CBChapterLine->currentIndex(), -1);
    EXPECT_TRUE(dlg.CBPageInitial->isEnabled());
    dlg.OKBtn->click();
    EXPECT_EQ(ch.ChapterAndLine, -1);
    EXPECT_EQ(ch.PageInitial, -1);
    EXPECT_EQ(ch.NrTyp, -1);  // none chosen: unchanged
    TChapter other = ChapterOf(1, -1, -1, -1);
    TChapterDlg second(nullptr, other);
    second.CBChapterLine->setCurrentIndex(5);
    second.CBPageInitial->setCurrentIndex(3);
    // Looks up the row that holds style 4, since row and style number need not agree.
    second.CBNrTyp->setCurrentIndex(second.CBNrTyp->findData(4));
    second.OKBtn->click();
    EXPECT_EQ(other.ChapterAndLine, 5);
    EXPECT_EQ(other.PageInitial, 3);
    EXPECT_EQ(other.NrTyp, 4);
}

TEST(TChapterDlg, LauncherWritesOnlyOnOk)
{
    EnsureApplication();
    TTestContext test;
    TChapter ch = ChapterOf(-1);
    WhenOpen<TChapterDlg>([](TChapterDlg& dlg) {
        // The box has to be unchecked as well: while it is checked, OK stores -1 whatever number
        // the field holds.
        dlg.BLineNrContinue->setCheckState(Qt::Unchecked);
        dlg.ELineNumber->setText("4");
        dlg.CancelBtn->click();
    });
    EXPECT_EQ(ExecuteChapterDlg(nullptr, ch), QDialog::Rejected);
    EXPECT_EQ(ch.LineNumber, -1);
    WhenOpen<TChapterDlg>([](TChapterDlg& dlg) {
        dlg.BLineNrContinue->setCheckState(Qt::Unchecked);
        dlg.ELineNumber->setText("4");
        dlg.OKBtn->click();
    });
    EXPECT_EQ(ExecuteChapterDlg(nullptr, ch), QDialog::Accepted);
    EXPECT_EQ(ch.LineNumber, 4);
}
