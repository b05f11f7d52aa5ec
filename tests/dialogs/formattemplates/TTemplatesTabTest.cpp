/*
 * Runs the whole format dialog with its templates tab and checks what reaches the documents. The
 * tests work the tab's real widgets, while the dialogs that the tab opens are replaced by recorded
 * ones that must be installed first. After OK the results are read from the document's own format,
 * from associated open documents and from their undo lists.
 */
#include "dialogs/formattemplates/TTemplatesTab.h"

#include "TemplateTabTestSupport.h"
#include "dialogs/documentformat/FormatDlgTestSupport.h"
#include "dialogs/documentformat/TFormatDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/undo/TDocUndos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Setting the index from code does not send activated, which Qt keeps for a choice by the user, so
// the signal is sent by hand for the tab to react.
void Choose(QComboBox& box, const QString& item)
{
    box.setCurrentIndex(box.findText(item));
    emit box.activated(box.currentIndex());
}

}  // namespace

// The road of the menu's dialog: a template added on the tab reaches the
// document with OK as one undoable step.
TEST(TTemplatesTab, NewTemplateReachesTheDocumentOnOkAsOneUndoableStep)
{
    TFormatDlgScene s;
    const QByteArray before = s.FormatText();
    TRecordingTemplateDialogs& dialogs = InstallRecordingTemplateDialogs();
    dialogs.NewNames = {{"Verse", 0}};
    // Plays the paragraph dialog that opens on the new template: sets a value that can be found
    // again and answers OK.
    dialogs.OnAbsatz = [](TAbsatz& abs) {
        abs.A[0].Left = 321;
        return true;
    };
    {
        TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
        TTemplatesTab& tab = *dlg.TemplatesTab;
        EXPECT_EQ(tab.CBTemplate->itemText(0), "Text");
        EXPECT_EQ(tab.CBBasedOn->itemText(0), "");
        // The entry chosen at the start is the part "Text", and a part cannot be deleted.
        EXPECT_FALSE(tab.BDelete->isEnabled());
        tab.BAdd->click();
        EXPECT_EQ(tab.CBTemplate->currentText(), "Verse");
        // The entry chosen before the click becomes the parent of the new template.
        EXPECT_EQ(tab.CBBasedOn->currentText(), "Text");
        EXPECT_TRUE(tab.BDelete->isEnabled());
        EXPECT_FALSE(tab.TemplateFormatShow->toPlainText().isEmpty());
        dlg.OKBtnClick();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    TDateiFormat& f = *s.Doc().Format;
    ASSERT_GT(f.ParaVorlageToID("Verse"), 0);
    EXPECT_EQ(f.GetParagraphTemplate(f.ParaVorlageToID("Verse")).A[0].Left, 321);
    s.Doc().SetUndo(1148, false);
    s.Doc().Undo(false);
    // A single undo brings back the whole format text, so adding, editing and OK form one step.
    EXPECT_EQ(s.FormatText(), before);
}

// Renaming A to B and B to C on the tab gives the open associated document
// that has A the name C, in one step there; a document without any of the
// names keeps its templates.
TEST(TTemplatesTab, RenamesReachTheOpenAssociatedDocuments)
{
    TFormatDlgScene s;
    InstallRecordingTemplateDialogs();
    TDatei& renamed = s.OpenAnother("Letters");
    TDatei& untouched = s.OpenAnother("Diary");
    TAbsatz abs;
    abs.Undefine();
    // The names must be there before the dialog is made, as it works on a copy of the format.
    s.Doc().Format->NeueParaVorlage("A", 1, 0, abs, false);
    renamed.Format->NeueParaVorlage("A", 1, 0, abs, false);
    untouched.Format->NeueParaVorlage("Other", 1, 0, abs, false);
    TDateiFormat& master = *s.Doc().Format;
    // Both other documents are listed as associated and changes are set to be passed on, so
    // "Diary" stays unchanged because it lacks the names and not because it was left out.
    master.CombinationFiles = QStringList({renamed.PathName(), untouched.PathName()});
    master.SetAssocOption(aoPropagateChanges, true);
    s.UI().FInputs = {"B", "C"};
    {
        TFormatDlg dlg(nullptr, master, s.Doc().Beschreibung);
        Choose(*dlg.TemplatesTab->CBTemplate, "A");
        dlg.TemplatesTab->MIRename->trigger();
        dlg.TemplatesTab->MIRename->trigger();
        EXPECT_EQ(dlg.TemplatesTab->CBTemplate->currentText(), "C");
        dlg.OKBtnClick();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_GT(master.ParaVorlageToID("C"), 0);
    // The rename log holds A to B and B to C, and the document has just A. It ends with C, so the
    // pairs are applied one after the other.
    EXPECT_EQ(renamed.Format->ParaVorl.at(0).Name, "C");
    EXPECT_TRUE(renamed.IsDirty);
    EXPECT_EQ(renamed.Undos->GetUndoID(0), 1148);
    // -1 means there is no second entry: both renames make one undo step, which the undo below
    // takes back to A.
    EXPECT_EQ(renamed.Undos->GetUndoID(1), -1);
    ASSERT_EQ(untouched.Format->nParaVorl(), 1);
    EXPECT_EQ(untouched.Format->ParaVorl.at(0).Name, "Other");
    renamed.Undo(false);
    EXPECT_EQ(renamed.Format->ParaVorl.at(0).Name, "A");
}

TEST(TTemplatesTab, OrganizeMenuOpensTheTemplateDialogs)
{
    TFormatDlgScene s;
    TRecordingTemplateDialogs& dialogs = InstallRecordingTemplateDialogs();
    TFormatDlg dlg(nullptr, *s.Doc().Format, s.Doc().Beschreibung);
    dlg.TemplatesTab->MIHierarchy->trigger();
    dlg.TemplatesTab->MITemplateSpacing->trigger();
    EXPECT_EQ(dialogs.Calls, QStringList({"Hierarchy", "Spacing"}));
}
