/*
 * Drives the File menu of a real main window and checks the outcome in the open documents and the
 * stored files. A click triggers the menu action, the answering shell supplies the file name in
 * place of a dialog, and message boxes take their replies from the test context. Answers therefore
 * have to be set before the click that needs them. The shell, part environment, window host and
 * editor commands are shared state, installed before the form is made.
 */
#include "tests/app/AppTestSupport.h"

#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedShell.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TRecentFiles.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "support/TTestContext.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The windowed shell with its file dialogs answered by the test.
class TAnsweringShell : public TWindowedShell {
public:
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        // Kept so that a test can check what the dialog would have shown, as the answer does not
        // depend on it.
        Requests.push_back(R);
        return OpenAnswer;
    }
    QString SaveDialog(const QString&, const QString&) override { return SaveAnswer; }
    std::vector<TOpenDialogRequest> Requests;
    QString OpenAnswer;
    QString SaveAnswer;
};

class FileCommands : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        auto shell = std::make_unique<TAnsweringShell>();
        // The pointer is taken before the move, which leaves the local unique_ptr empty; FShell
        // does not own the shell.
        FShell = shell.get();
        SetDateiShell(std::move(shell));
        TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
        TWindowHost::Install(&MainFormHost());
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        QDir().mkpath(Folder(QStringLiteral("docs")));
        QDir().mkpath(Folder(QStringLiteral("work")));
    }
    void TearDown() override
    {
        // Changed documents are closed without a question, while the form with their windows still
        // exists. The command operations and the window host are removed after the form is gone.
        for (TDatei* D : Dateien().GetAll())
            D->CloseWithoutSaving();
        FForm.reset();
        TDChildCommandOps::Install(nullptr);
        TWindowHost::Install(nullptr);
    }
    QString Folder(const QString& name) const { return FContext.TempFolder() + u'/' + name; }
    QString CopySample(const QString& name)
    {
        const QString path = Folder(QStringLiteral("work/") + name);
        // QFile::copy neither creates folders nor overwrites a file, so SetUp makes "work" first
        // and each name can be copied once per test.
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void Click(const char* item) { MenuAction(*FForm, item)->trigger(); }
    // Requires an open main text window of type TDChild, since the result of the cast is
    // dereferenced at once.
    TDChild& TextWindow(TDatei& D) { return *dynamic_cast<TDChild*>(D.Format->TxtFile->Wnd); }

    TTestContext FContext;
    TAnsweringShell* FShell = nullptr;
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

// The new user's path: File > Open from the documents folder, a word typed
// at the start of the text, Ctrl+S, and File > Exit without a question.
TEST_F(FileCommands, OpenTypeSaveAndExit)
{
    // The dialog has to start in "docs"; choosing a file from "work" then moves the preference
    // there.
    Preferences().Documents = Folder(QStringLiteral("docs"));
    FShell->OpenAnswer = CopySample(QStringLiteral("Sample.qrx"));
    Click("FileOpen");
    ASSERT_EQ(FShell->Requests.size(), 1u);
    // R refers into the vector, so another open dialog could move its storage and leave R
    // dangling.
    const TOpenDialogRequest& R = FShell->Requests[0];
    EXPECT_EQ(R.Title, QStringLiteral("Open Document"));
    EXPECT_EQ(R.Filter, QStringLiteral("Lectiora (*.qrx)|*.qrx|Lectiora Backup (*.~qr)|*.~qr"));
    EXPECT_EQ(R.DefaultExt, QStringLiteral("qrx"));
    EXPECT_EQ(R.FilterIndex, 0);
    EXPECT_EQ(QFileInfo(R.FileName).path(), Folder(QStringLiteral("docs")));
    EXPECT_EQ(Preferences().Documents, Folder(QStringLiteral("work")));
    ASSERT_EQ(Dateien().Count(), 1);
    TDatei* D = Dateien().Datei(0);

    TDChild& W = TextWindow(*D);
    W.SetCaretMark(W.PosFirst(), -1);
    W.TypeText(QStringLiteral("Novum "));
    QAction* save = MenuAction(*FForm, "FileSave");
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    EXPECT_FALSE(D->IsDirty);

    const QByteArray stored = StoredText(FShell->OpenAnswer);
    EXPECT_TRUE(stored.contains("Novum Gallia")) << stored.left(2000).toStdString();
    // Every entry follows its word, one further on.
    for (const char* entry : {"{W4-4\\divisa\\W}", "{W18-18\\Celtae\\W}", "{W25-25\\institutis\\W}",
                              "{W1-1\\Gallia\\W}", "{W11-11\\Belgae\\W}"})
        EXPECT_TRUE(stored.contains(entry)) << entry;

    // Emptied so that the check below counts boxes from the exit alone. The document was just
    // saved, so there is nothing to ask.
    FContext.UI().FBoxes.clear();
    Click("FileExit");
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_TRUE(FContext.UI().FBoxes.empty());
}

// New, Save as, the recent-files items, Save all and Close with its question.
TEST_F(FileCommands, NewSaveAsRecentSaveAllAndClose)
{
    Click("FileNew");
    ASSERT_EQ(Dateien().Count(), 1);
    TDatei* untitled = Dateien().Datei(0);
    EXPECT_TRUE(untitled->NeueDatei());
    TDChild& W = TextWindow(*untitled);
    W.TypeText(QStringLiteral("Primum"));
    FShell->SaveAnswer = Folder(QStringLiteral("work/First.qrx"));
    Click("FileSaveAs");
    EXPECT_EQ(QFileInfo(untitled->PathName()).fileName(), QStringLiteral("First.qrx"));
    EXPECT_TRUE(StoredText(FShell->SaveAnswer).contains("Primum"));

    // The recent-files list shows in the menu and opens its entries.
    const QString second = CopySample(QStringLiteral("Second.qrx"));
    // The list is filled directly, so the menu has to be refreshed by ShowRecentFiles before its
    // first item carries the path. The tenth item has no entry and stays hidden.
    TAppContext::Current().Global<TRecentFiles>().Add(second);
    ShowRecentFiles(*FForm);
    QAction* first = MenuAction(*FForm, "FileFile1");
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->text().endsWith(second));
    EXPECT_FALSE(MenuAction(*FForm, "FileFile10")->isVisible());
    first->trigger();
    ASSERT_EQ(Dateien().Count(), 2);
    TDatei* sample = Dateien().DateiFromPath(second);
    ASSERT_NE(sample, nullptr);

    // Saving under a new name kept the same document object, so the pointer still serves. Both
    // documents are changed here to show that one Save all writes them both.
    TextWindow(*untitled).TypeText(QStringLiteral(" Secundum"));
    TextWindow(*sample).SetCaretMark(TextWindow(*sample).PosFirst(), -1);
    TextWindow(*sample).TypeText(QStringLiteral("Tertium "));
    Click("MISaveAll");
    EXPECT_TRUE(StoredText(FShell->SaveAnswer).contains("Secundum"));
    EXPECT_TRUE(StoredText(second).contains("Tertium Gallia"));

    // Close asks for a changed document; Cancel keeps it, No drops the change.
    FForm->ActivateMDIChild(&TextWindow(*sample));
    TextWindow(*sample).TypeText(QStringLiteral("Quartum "));
    FContext.UI().FAnswers = {MsgBox::IdCancel};
    Click("FileClose");
    // The boxes were not cleared in this test, so a count of 1 also shows that no earlier step
    // asked anything.
    EXPECT_EQ(FContext.UI().FBoxes.size(), 1u);
    EXPECT_EQ(Dateien().Count(), 2);
    FContext.UI().FAnswers = {MsgBox::IdNo};
    Click("FileClose");
    EXPECT_EQ(Dateien().Count(), 1);
    // The file still holds the state from Save all, as answering No closed the document without
    // writing.
    EXPECT_FALSE(StoredText(second).contains("Quartum"));
}
