/*
 * Performs the index entry command with the real dialog and a handler that fills it in and presses
 * OK. The handler checks what the dialog proposes, and the test then checks where the marker went
 * in the main text.
 */
#include "tests/editor/DChildTestSupport.h"

#include "dialogs/indexentry/TIndexEntryDlg.h"
#include "dialogs/launchers/TWindowedMarkupDialogs.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/window/TDChildCommandOps.h"
#include "support/TestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// Insert > Index entry... in the program: the dialog opens on the word at
// the caret, and its text and number go into the marker.
TEST(TWindowedMarkupDialogs, IndexEntryDialogMarksTheWord)
{
    constexpr int32_t CmIndexEntry = 41308;
    TDChildFixture fx;
    TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
    TMarkupDialogs::Install(std::make_unique<TWindowedMarkupDialogs>());
    TDatei* D = fx.MakeDocument("alpha beta gamma\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TTxtFile& text = *D->Format->TxtFile;
    // Two characters into the word, so its start has to be found backwards from the caret.
    W.SetCaretMark(text.Search(1, "beta") + 2, -1);
    // Set up before the command, which returns only when the dialog has closed.
    WhenOpen<TIndexEntryDlg>([](TIndexEntryDlg& dlg) {
        EXPECT_EQ(dlg.CBEntry->text(), "beta");
        // Without a selection there is no range to offer.
        EXPECT_TRUE(dlg.BRange->isHidden());
        dlg.CBEntry->setText("Beta:sub");
        dlg.OKBtn->click();
    });
    W.PerformCommand(CmIndexEntry, 0);
    EXPECT_EQ(MainTextBody(text), "alpha {Q\\i:Beta:sub\\Q}beta gamma\r\n");

    // The documents go first, while the seams they may use are installed.
    for (TDatei* d : Dateien().GetAll())
        d->CloseWithoutSaving();
    TDChildFixture::Settle();
    TMarkupDialogs::Install(nullptr);
    TDChildCommandOps::Install(nullptr);
}
