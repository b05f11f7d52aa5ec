// The hyphenation dialog over a document window: Edit > Hyphenation...
// opens it at the first candidate, marks go in as undo steps of the
// document and come out again one by one, the caret stays within the
// found word, and the options change the document's format.
#include "dialogs/hyphenation/TChildHyphDlg.h"

#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"
#include "core/markup/TTextStatus.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/textops/InteractiveHyphenation.h"
#include "editor/textops/TextOpsCommands.h"
#include "editor/window/TCaret.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

constexpr const char* ChildHyphText =
    "Extraordinarily incomprehensibilities notwithstanding, internationalisation characteristically "
    "overwhelms representatives. Uncharacteristically, counterrevolutionaries institutionalised "
    "interdisciplinary misunderstandings.\r\n";

class ChildHyphenation : public testing::Test {
protected:
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
    TDChild& Open()
    {
        D = Fx.MakeDocument(ChildHyphText);
        TDChild& W = TDChildFixture::Window(*D);
        TDChildFixture::SetClientSize(W, QSize(120, 400));
        D->Format->Silbentrennung.Breite = 0;
        return W;
    }
    QByteArray Body() { return MainTextBody(*D->Format->TxtFile); }

    TDChildFixture Fx;
    TDatei* D = nullptr;
};

}  // namespace

// Edit > Hyphenation... stops where the window's own search stops and
// Hyphenate puts the soft hyphen at the caret.
TEST_F(ChildHyphenation, TheCommandOpensTheDialogAtTheFirstCandidate)
{
    TDChild& W = Open();
    TTextStatus st;
    W.SetCaretActPos(W.PosFirst());
    ASSERT_TRUE(InteractiveHyphenation::Next(W, st));
    const int32_t first = W.GetPosCaret();
    W.SetCaretActPos(W.PosFirst());

    int32_t caretShown = -1;
    bool forced = false;
    WhenOpen<TChildHyphDlg>([&](TChildHyphDlg& dlg) {
        QApplication::processEvents();  // the first activation starts the search
        caretShown = W.GetPosCaret();
        forced = W.GetCaret().Force();
        EXPECT_TRUE(dlg.BHyph->isEnabled());
        dlg.BHyphClick();
        dlg.reject();
    });
    TextOpsCommands::Perform(W, TextOpsCommands::Hyphenation);
    EXPECT_EQ(caretShown, first);
    EXPECT_TRUE(forced) << "the window's caret shows as active while the dialog is open";
    EXPECT_FALSE(W.GetCaret().Force());
    EXPECT_EQ(Body().count("^-"), 1);
    EXPECT_EQ(D->Format->TxtFile->GetAnsiString(first, first + 1), QByteArray("^-"));
    EXPECT_TRUE(D->CanUndo());
}

// Two marks are two undo steps; each undo takes one back and searches
// again from two words before; a third undo does nothing.
TEST_F(ChildHyphenation, UndoTakesTheMarksBackOneByOne)
{
    TDChild& W = Open();
    W.SetCaretActPos(W.PosFirst());
    TChildHyphDlg dlg(W);
    dlg.BNextClick();
    ASSERT_TRUE(dlg.BHyph->isEnabled());
    const QByteArray before = Body();
    dlg.BHyphClick();
    ASSERT_TRUE(dlg.BHyph->isEnabled()) << "a second candidate";
    dlg.BBreakLineClick();
    EXPECT_EQ(Body().count("^-"), 1);
    EXPECT_EQ(Body().count("^!"), 1);
    EXPECT_EQ(dlg.nUndo, 2);
    EXPECT_TRUE(dlg.BUndo->isEnabled());

    dlg.BUndoClick();
    EXPECT_EQ(Body().count("^!"), 0);
    EXPECT_EQ(Body().count("^-"), 1);
    EXPECT_EQ(dlg.nUndo, 1);
    dlg.BUndoClick();
    EXPECT_EQ(Body(), before);
    EXPECT_EQ(dlg.nUndo, 0);
    EXPECT_FALSE(dlg.CanUndo());
    EXPECT_FALSE(dlg.BUndo->isEnabled());
    const int32_t caret = W.GetPosCaret();
    dlg.BUndoClick();
    EXPECT_EQ(Body(), before);
    EXPECT_EQ(W.GetPosCaret(), caret);
}

// Single characters and hyphenation points move the caret only within the
// word: after the line's start, not beyond its break.
TEST_F(ChildHyphenation, CaretMovesStayWithinTheWord)
{
    TDChild& W = Open();
    W.SetCaretActPos(W.PosFirst());
    TChildHyphDlg dlg(W);
    dlg.BNextClick();
    ASSERT_TRUE(dlg.BHyph->isEnabled());
    ASSERT_GE(dlg.St.MaxUmbruch, 0);
    const int32_t start = dlg.St.ActPos;
    const int32_t end = std::abs(dlg.St.MaxUmbruch);
    for (int i = 0; i < 40; ++i) {
        dlg.BLeftClick(true);
        EXPECT_GT(W.GetPosCaret(), start);
    }
    for (int i = 0; i < 40; ++i) {
        dlg.BRightClick(true);
        EXPECT_LE(W.GetPosCaret(), end);
    }
    for (int i = 0; i < 10; ++i) {
        dlg.BLeftClick(false);
        EXPECT_GT(W.GetPosCaret(), start);
    }
    for (int i = 0; i < 10; ++i) {
        dlg.BRightClick(false);
        EXPECT_LE(W.GetPosCaret(), end);
    }
}

// OK in the options stores the minimum width and letters in the document's
// format and marks the document changed.
TEST_F(ChildHyphenation, OptionsChangeTheDocumentsFormat)
{
    TDChild& W = Open();
    D->IsDirty = false;
    TChildHyphDlg dlg(W);
    dlg.BOptionsClick();
    EXPECT_FALSE(dlg.HyphPanelEnabled());
    dlg.EBreite->setText(QStringLiteral("4.5"));
    dlg.BOKClick();
    EXPECT_EQ(D->Format->Silbentrennung.Breite, 45);
    EXPECT_TRUE(D->IsDirty);
    EXPECT_TRUE(dlg.HyphPanelEnabled());
}
