/*
 * Works the dialog that picks a template or a document file as the base of a new document.
 * Whatever is chosen on the visible page becomes the model's FileName, and the description and the
 * OK button follow it. Renaming and deleting happen in the template list and act on the files in
 * the templates folder. The last test makes the full round: it saves a document as a template,
 * picks that template through a scripted shell and compares the new document with its source.
 */
#include "dialogs/templates/TNewFromTemplateDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/templates/TTemplateListView.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The names the file list shows once the folder is read.
QStringList ListedFiles(TNewFromTemplateDlg& dlg, int expected)
{
    (void)QTest::qWaitFor([&] { return dlg.FileModel->rowCount(dlg.SLVFile->rootIndex()) >= expected; }, 5000);
    // The file system model reads folders in the background, and the wait above ends once enough
    // rows are there. This pause gives a row that should have been filtered out time to appear and
    // spoil the comparison.
    QTest::qWait(50);
    QStringList names;
    const QModelIndex root = dlg.SLVFile->rootIndex();
    for (int i = 0; i < dlg.FileModel->rowCount(root); ++i)
        names << dlg.FileModel->fileName(dlg.FileModel->index(i, 0, root));
    // Sorted here so that the result does not depend on the order in which the model keeps its
    // rows.
    names.sort();
    return names;
}

// Page 0 holds the templates and page 1 the files. Clicking the tab itself takes the same path as
// a user changing pages.
void ClickTab(TNewFromTemplateDlg& dlg, int page)
{
    QTabBar* bar = dlg.PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
}

// The path must be in the model and its row visible in the list, since the click goes to the
// middle of the row. A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
void SelectFile(TNewFromTemplateDlg& dlg, const QString& path)
{
    const QModelIndex index = dlg.FileModel->index(path);
    ASSERT_TRUE(index.isValid());
    QTest::mouseClick(dlg.SLVFile->viewport(), Qt::LeftButton, {}, dlg.SLVFile->visualRect(index).center());
}

// F2 opens the in-place editor on the current template, which is then found as a child of the
// list. The result is null when no editor opened, so callers check it before typing.
QLineEdit* RenameEditor(TNewFromTemplateDlg& dlg)
{
    QTest::keyClick(dlg.LVTemplates, Qt::Key_F2);
    return dlg.LVTemplates->findChild<QLineEdit*>();
}

void TypeAndCommit(QLineEdit* editor, const QString& text)
{
    // Selecting the whole caption makes the typed text replace it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the list commits the edit through a queued call
}

}  // namespace

// With nothing to offer on the template page the dialog starts on the file page, and without a
// choice OK stays disabled.
TEST(TNewFromTemplateDlg, WithoutTemplatesItOpensOnTheFilePage)
{
    TDialogTest t;
    TNewFromTemplateDlg dlg(nullptr, t.Templates());
    dlg.show();
    EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.TSFile);
    EXPECT_EQ(dlg.LVTemplates->count(), 0);
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), "Use Document Format");
}

TEST(TNewFromTemplateDlg, FirstTemplateIsChosenWithItsDescription)
{
    TDialogTest t;
    // Written in reverse order on purpose of the check below: the list comes out sorted, so
    // "Edition" is row 0 and becomes the first choice.
    t.WriteDocument(t.Templates() + "Letters.qrx", "Letters of the Fathers");
    t.WriteDocument(t.Templates() + "Edition.qrx", "A critical edition");
    TNewFromTemplateDlg dlg(nullptr, t.Templates());
    dlg.show();
    EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.TSTemplate);
    EXPECT_EQ(Captions(*dlg.LVTemplates), QStringList({"Edition", "Letters"}));
    EXPECT_EQ(dlg.Model().FileName(), t.Templates() + "Edition.qrx");
    EXPECT_EQ(dlg.EDesc->toPlainText(), "A critical edition");
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
    dlg.LVTemplates->setCurrentRow(1);
    EXPECT_EQ(dlg.EDesc->toPlainText(), "Letters of the Fathers");
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Model().FileName(), t.Templates() + "Letters.qrx");
}

TEST(TNewFromTemplateDlg, FilePageListsDocumentFilesByExactExtension)
{
    TDialogTest t;
    t.WriteDocument(t.Templates() + "Edition.qrx", "template");
    const QString folder = t.Docs();
    t.WriteDocument(folder + "/doc.qrx", "A document");
    WriteAll(folder + "/x.QRX", "upper case");
    WriteAll(folder + "/bad.qrx", "no document at all");
    WriteAll(folder + "/notes.txt", "text");
    QDir().mkpath(folder + "/sub");
    // Names the folder the file page starts in, so it has to be set before the dialog is built.
    Settings().WriteString("Paths", "TemplateDocs", folder);
    TNewFromTemplateDlg dlg(nullptr, t.Templates());
    dlg.show();
    ClickTab(dlg, 1);
    EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.TSFile);
    // The choice belongs to the visible page: the template chosen at the start no longer counts,
    // and nothing is picked on this page yet.
    EXPECT_EQ(dlg.Model().FileName(), "");
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    // Only the extension decides, in exact case: "bad.qrx" is listed in spite of its content,
    // "x.QRX" and "notes.txt" are not, and folders stay visible.
    EXPECT_EQ(ListedFiles(dlg, 3), QStringList({"bad.qrx", "doc.qrx", "sub"}));

    SelectFile(dlg, folder + "/doc.qrx");
    EXPECT_EQ(dlg.Model().FileName(), folder + "/doc.qrx");
    EXPECT_EQ(dlg.EDesc->toPlainText(), "A document");
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
    SelectFile(dlg, folder + "/bad.qrx");
    EXPECT_EQ(dlg.EDesc->toPlainText(), "");
    // Selecting a folder clears the file chosen before it.
    SelectFile(dlg, folder + "/sub");
    EXPECT_EQ(dlg.Model().FileName(), "");
    // The file is not in the list and cannot be clicked, so the model is asked directly; it
    // refuses the upper-case extension as well.
    dlg.Model().ChooseFile(folder + "/x.QRX");
    EXPECT_EQ(dlg.Model().FileName(), "");

    // Going back makes the template selected on that page the choice again.
    ClickTab(dlg, 0);
    EXPECT_EQ(dlg.Model().FileName(), t.Templates() + "Edition.qrx");
}

TEST(TNewFromTemplateDlg, RenameInPlace)
{
    TDialogTest t;
    t.WriteDocument(t.Templates() + "Edition.qrx", "template");
    TNewFromTemplateDlg dlg(nullptr, t.Templates());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.LVTemplates->setFocus();
    QLineEdit* editor = RenameEditor(dlg);
    ASSERT_NE(editor, nullptr);
    // While a caption is edited OK is not the default button, so Return ends the edit and does not
    // accept the dialog. It becomes the default again after the commit.
    EXPECT_FALSE(dlg.OKBtn->isDefault());
    TypeAndCommit(editor, "Critical: edition");
    EXPECT_TRUE(dlg.OKBtn->isDefault());
    // The colon is filtered out of the typed name, and caption, file and model all use what is
    // left.
    EXPECT_EQ(Captions(*dlg.LVTemplates), QStringList({"Critical edition"}));
    EXPECT_TRUE(QFile::exists(t.Templates() + "Critical edition.qrx"));
    EXPECT_EQ(dlg.Model().FileName(), t.Templates() + "Critical edition.qrx");
    EXPECT_EQ(t.Test().UI().FBeeps, 0);
}

// Renaming moved the file to the templates folder + the typed caption
// without a check, so "../x" moved a template out of its folder. Captions
// pass the filter of saving now, and one that leaves nothing usable is
// refused like a failed rename: the old caption comes back with a beep.
TEST(TNewFromTemplateDlg, RenameCannotLeaveTheTemplatesFolder)
{
    // The slash is dropped from "../x", which leaves the usable name "..x" and no beep. The other
    // three inputs are refused, so the old caption returns with one beep.
    struct {
        const char* name;
        QString typed, shown;
        int beeps;
    } cases[] = {
        {"parent folder", "../x", "..x", 0},
        {"dots only", "..", "Edition", 1},
        {"forbidden only", "/:?", "Edition", 1},
        {"another template's name", "Other", "Edition", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDialogTest t;
        t.WriteDocument(t.Templates() + "Edition.qrx", "template");
        t.WriteDocument(t.Templates() + "Other.qrx", "other");
        TNewFromTemplateDlg dlg(nullptr, t.Templates());
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        dlg.LVTemplates->setFocus();
        QLineEdit* editor = RenameEditor(dlg);
        ASSERT_NE(editor, nullptr);
        TypeAndCommit(editor, c.typed);
        EXPECT_EQ(dlg.LVTemplates->item(0)->text(), c.shown);
        // Loads the template list anew, so that the check covers the folder's content and not only
        // the caption on screen.
        dlg.Model().Load();
        EXPECT_TRUE(dlg.Model().Templates().contains(c.shown));
        EXPECT_TRUE(QFile::exists(t.Templates() + c.shown + ".qrx"));
        // Hidden files are counted too, because "..x.qrx" starts with a dot and would be left out
        // on Unix. Two files mean that none was lost, overwritten or added.
        EXPECT_EQ(QDir(t.Templates()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        EXPECT_EQ(QDir(t.Test().TempFolder() + "/data").entryList(QDir::Files), QStringList());
        EXPECT_EQ(t.Test().UI().FBeeps, c.beeps);
    }
}

TEST(TNewFromTemplateDlg, DeleteAsksFirst)
{
    TDialogTest t;
    t.WriteDocument(t.Templates() + "Edition.qrx", "template");
    TNewFromTemplateDlg dlg(nullptr, t.Templates());
    dlg.show();
    // The answers are used in order: the first Delete key meets No and changes nothing, the second
    // meets Yes and removes the file.
    t.Test().UI().FAnswers = {MsgBox::IdNo, MsgBox::IdYes};
    QTest::keyClick(dlg.LVTemplates, Qt::Key_Delete);
    EXPECT_TRUE(QFile::exists(t.Templates() + "Edition.qrx"));
    EXPECT_EQ(dlg.LVTemplates->count(), 1);
    QTest::keyClick(dlg.LVTemplates, Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(t.Templates() + "Edition.qrx"));
    EXPECT_EQ(dlg.LVTemplates->count(), 0);
    EXPECT_EQ(dlg.Model().FileName(), "");
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    ASSERT_EQ(t.Test().UI().FBoxes.size(), 2u);
    EXPECT_EQ(t.Test().UI().FBoxes[0].text,
              "You are going to delete the document template \"Edition\".\n\nDo you want to proceed?");
    EXPECT_EQ(t.Test().UI().FBoxes[0].caption, "Delete Document Template");
}

TEST(TNewFromTemplateDlg, PageAndFolderAreStoredOnClose)
{
    TDialogTest t;
    t.WriteDocument(t.Templates() + "Edition.qrx", "template");
    Settings().WriteString("Paths", "TemplateDocs", t.Docs());
    {
        TNewFromTemplateDlg dlg(nullptr, t.Templates());
        dlg.show();
        ClickTab(dlg, 1);
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    }
    // The default of -1 differs from the expected page, so this passes only if the page was really
    // stored, and Cancel must store it too.
    EXPECT_EQ(Settings().ReadInteger("Preferences", "TemplatesPage", -1), 1);
    EXPECT_EQ(Settings().ReadString("Paths", "TemplateDocs", QString()), t.Docs());
    // A template exists, which would otherwise open the template page; the stored page takes
    // precedence.
    TNewFromTemplateDlg again(nullptr, t.Templates());
    again.show();
    EXPECT_EQ(again.PageControl->currentWidget(), again.TSFile);
}

namespace {

// The shell of a window system: the dialog runs, and a script picks a
// template and presses OK or Cancel.
class TDialogShell : public TDateiShell {
public:
    // Plays the user without a modal loop: the dialog is shown, clicked and read in one go. The
    // chosen path is returned only after OK; an empty Pick presses Cancel and gives an empty
    // string.
    QString ChooseTemplate() override
    {
        TNewFromTemplateDlg dlg(nullptr, Folder);
        dlg.show();
        if (!Pick.isEmpty())
            dlg.LVTemplates->setCurrentItem(dlg.LVTemplates->findItems(Pick, Qt::MatchExactly).value(0));
        QTest::mouseClick(Pick.isEmpty() ? dlg.CancelBtn : dlg.OKBtn, Qt::LeftButton);
        return dlg.result() == QDialog::Accepted ? dlg.Model().FileName() : QString();
    }
    // Folder and Pick must be filled in before the shell is handed to SetDateiShell, since the
    // test gives up its pointer there.
    QString Folder;
    QString Pick;
};

// Saving goes through a name given by script.
class TNameShell : public TDateiShell {
public:
    // Answers as if the user had typed "Edition" and pressed OK. The template is picked again
    // under this name later in the test.
    bool SaveTemplateDialog(QString& Name) override
    {
        Name = QStringLiteral("Edition");
        return true;
    }
};

}  // namespace

TEST(TNewFromTemplateDlg, NewDocumentFromTheChosenTemplate)
{
    TDialogTest t;
    const QString source = t.Docs() + "/Source.qrx";
    QByteArray bytes = "\xEF\xBB\xBFQRX_10.04\x01\x01";
    bytes += "{Fonts\\|1|Gentium|\\Fonts}\r\n";
    // The top margin of 555 and the two notes are looked for in the new document, to prove that
    // the format travelled through the template.
    bytes += "{Format\\\\Version=100400\\PageTop=555\\nNotes=2\\Format}\r\n";
    bytes += "{Sigla\\N|I1|TA|l0|S0|H0|P100|M\\Sigla}\r\n";
    bytes += "{Text\\{S\\\\S}\\Text}\r\n\x01";
    WriteAll(source, bytes);
    TDatei* D = TDatei::Open(source, nullptr, false);
    SetDateiShell(std::make_unique<TNameShell>());
    t.Test().UI().FAnswers = {MsgBox::IdYes};
    ASSERT_TRUE(D->M_SaveAsTemplate());
    auto choosing = std::make_unique<TDialogShell>();
    choosing->Folder = t.Templates();
    choosing->Pick = "Edition";
    SetDateiShell(std::move(choosing));
    TDatei* made = TDatei::M_NewFromTemplate();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->NeueDatei());
    EXPECT_EQ(made->Format->PageTop, 555);
    EXPECT_EQ(made->Format->nNot(), 2);
    // Format and sigla are compared in their text form, the new document against the one the
    // template was saved from.
    EXPECT_EQ(made->Format->AsString(3), D->Format->AsString(3));
    EXPECT_EQ(made->Format->SiglaToString(), D->Format->SiglaToString());

    // Pick stays empty, so this shell cancels and M_NewFromTemplate leaves with ESilentAbort.
    // Neither an additional document nor a temporary file may remain.
    auto cancelling = std::make_unique<TDialogShell>();
    cancelling->Folder = t.Templates();
    SetDateiShell(std::move(cancelling));
    const int before = Dateien().Count();
    EXPECT_THROW(TDatei::M_NewFromTemplate(), ESilentAbort);
    EXPECT_EQ(Dateien().Count(), before);
    EXPECT_EQ(QDir(t.Test().TempFolder() + "/temp").entryList({"Document 2*"}, QDir::Files), QStringList());
}
