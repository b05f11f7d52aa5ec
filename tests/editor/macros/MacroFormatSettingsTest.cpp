/*
 * Drives the settings button of the macro editor for a recorded character format, paragraph format
 * and section. Each format is stored in a command message, the editor is opened on the macro, and
 * one row after another is opened in its dialog. The results are read back from the editor's rows,
 * not from the macro, because nothing is applied to the macro here.
 */
#include "tests/editor/MacroTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"
#include "tests/editor/WidgetTestSupport.h"

#include "dialogs/fontparagraph/TAbsatzDlg.h"
#include "dialogs/fontparagraph/TSchriftDlg.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "dialogs/section/TAbschnittDlg.h"
#include "editor/macros/MacroIds.h"
#include "editor/macros/TEditMacroDlg.h"
#include "support/TTestContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace MacroIds;

// The macro editor the program opens edits a recorded character or
// paragraph format or section in its dialog; Cancel leaves the message as
// it was.
TEST(MacroFormatSettings, SettingsOpenTheFormatDialogs)
{
    PrepareWidgetTests();
    TTestContext context;
    TRepeatMsg macro;
    TSchrift bold;
    bold.SetFontStyle(TSchrift::fsBold, true);
    auto character = std::make_unique<TMacroMsg>(MsgCommand, 121, 0);
    character->SetAsSchrift(bold);
    // The macro takes over the message, so its format has to be set before this call; the pointer
    // is empty afterwards.
    macro.AddMsg(std::move(character));
    TAbsatz centred;
    centred.A[0].Align = 'C';
    auto paragraph = std::make_unique<TMacroMsg>(MsgCommand, 120, 0);
    paragraph->SetAsAbsatz(centred);
    macro.AddMsg(std::move(paragraph));
    TAbschnitt twoColumns;
    twoColumns.nSpalten = 2;
    auto section = std::make_unique<TMacroMsg>(MsgCommand, 122, 0);
    section->SetAsAbschnitt(twoColumns);
    macro.AddMsg(std::move(section));
    ASSERT_TRUE(macro.Edit(nullptr));
    TEditMacroDlg* editor = OpenDialog<TEditMacroDlg>();
    ASSERT_NE(editor, nullptr);

    editor->SetCurrentRow(0);
    // The handler has to be set up before the click, since the click returns only when the dialog
    // has been closed from inside the handler.
    WhenOpen<TSchriftDlg>([](TSchriftDlg& dlg) {
        EXPECT_EQ(dlg.AttributeBox(TSchrift::fsBold)->checkState(), Qt::Checked);
        EXPECT_TRUE(dlg.AttributeBox(TSchrift::fsItalic)->isTristate());  // grayed states allowed
        dlg.AttributeBox(TSchrift::fsItalic)->setCheckState(Qt::Checked);
        dlg.OKBtn->click();
    });
    editor->Button("BSettings")->click();
    EXPECT_EQ(editor->RowMsg(0).AsSchrift().GetFontStyle(TSchrift::fsItalic), 1);
    // Bold was not touched in the dialog and must survive the change to italic.
    EXPECT_EQ(editor->RowMsg(0).AsSchrift().GetFontStyle(TSchrift::fsBold), 1);

    editor->SetCurrentRow(1);
    WhenOpen<TAbsatzDlg>([](TAbsatzDlg& dlg) {
        EXPECT_EQ(dlg.CBAlign->currentText(), "Center");
        EXPECT_TRUE(dlg.BIMrg->isVisibleTo(&dlg));  // the whole paragraph format
        // Changes the alignment before cancelling, so an editor that took the value over in spite
        // of Cancel would no longer show 'C'.
        dlg.CBAlign->setCurrentIndex(1);
        dlg.CancelBtn->click();
    });
    editor->Button("BSettings")->click();
    EXPECT_EQ(editor->RowMsg(1).AsAbsatz().A[0].Align, 'C');

    editor->SetCurrentRow(2);
    WhenOpen<TAbschnittDlg>([](TAbschnittDlg& dlg) {
        EXPECT_EQ(dlg.SESpalten->text(), "2");
        dlg.SESpalten->SetText("3");
        dlg.OKBtnClick();
    });
    editor->Button("BSettings")->click();
    EXPECT_EQ(editor->RowMsg(2).AsAbschnitt().nSpalten, 3);
    editor->close();
    // Closing only schedules the deletion; it is carried out here, while the test context still
    // exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
