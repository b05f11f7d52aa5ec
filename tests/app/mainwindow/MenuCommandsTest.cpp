#include "tests/app/AppTestSupport.h"

#include "dialogs/launchers/TWindowedDocumentDialogs.h"
#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedShell.h"
#include "app/mainwindow/FileActions.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "core/TPreferences.h"
#include "core/search/FindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TRecentFiles.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "support/TTestContext.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The windowed shell with its file dialogs answered by the test.
class TAnsweringShell : public TWindowedShell {
public:
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        Requests.push_back(R);
        return OpenAnswer;
    }
    QString SaveDialog(const QString&, const QString&) override { return SaveAnswer; }
    std::vector<TOpenDialogRequest> Requests;
    QString OpenAnswer;
    QString SaveAnswer;
};

class MenuCommands : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        auto shell = std::make_unique<TAnsweringShell>();
        FShell = shell.get();
        SetDateiShell(std::move(shell));
        TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
        TWindowHost::Install(&MainFormHost());
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
        SetDocumentDialogs(std::make_unique<TWindowedDocumentDialogs>());
        FForm = std::make_unique<TMainForm>();
        FForm->show();
        QDir().mkpath(Folder(QStringLiteral("docs")));
        QDir().mkpath(Folder(QStringLiteral("work")));
    }
    void TearDown() override
    {
        TearDownMainForm(FForm);
    }
    QString Folder(const QString& name) const { return FContext.TempFolder() + u'/' + name; }
    QString CopySample(const QString& name)
    {
        const QString path = Folder(QStringLiteral("work/") + name);
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void Click(const char* item) { MenuAction(*FForm, item)->trigger(); }
    TDChild& TextWindow(TDatei& D) { return *dynamic_cast<TDChild*>(D.Format->TxtFile->Wnd); }

    TTestContext FContext;
    TAnsweringShell* FShell = nullptr;
    std::unique_ptr<TMainForm> FForm;
};

}  // namespace

// The new user's path: File > Open from the documents folder, a word typed
// at the start of the text, Ctrl+S, and File > Exit without a question.
TEST_F(MenuCommands, OpenTypeSaveAndExit)
{
    Preferences().Documents = Folder(QStringLiteral("docs"));
    FShell->OpenAnswer = CopySample(QStringLiteral("Sample.qrx"));
    Click("FileOpen");
    ASSERT_EQ(FShell->Requests.size(), 1u);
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
    W.InputWideString(QStringLiteral("Novum "));
    QAction* save = MenuAction(*FForm, "FileSave");
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    save->trigger();
    EXPECT_FALSE(D->IsDirty);

    const QByteArray stored = StoredText(FShell->OpenAnswer);
    EXPECT_TRUE(stored.contains("Novum Gallia")) << stored.left(2000).toStdString();
    // Every entry follows its word, one further on (after the entry's flag
    // character, when it has one).
    const QString text = QString::fromUtf8(stored);
    const std::pair<int, const char*> entries[] = {{4, "divisa"}, {18, "Celtae"}, {25, "institutis"},
                                                   {1, "Gallia"},  {11, "Belgae"}};
    for (const auto& [word, lemma] : entries)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\{W[^\\d\\\\]?%1\\\\%2").arg(word).arg(lemma))))
            << lemma;

    FContext.UI().FBoxes.clear();
    Click("FileExit");
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_TRUE(FContext.UI().FBoxes.empty());
}

// New, Save as, the recent-files items, Save all and Close with its question.
TEST_F(MenuCommands, NewSaveAsRecentSaveAllAndClose)
{
    Click("FileNew");
    ASSERT_EQ(Dateien().Count(), 1);
    TDatei* untitled = Dateien().Datei(0);
    EXPECT_TRUE(untitled->NeueDatei());
    TDChild& W = TextWindow(*untitled);
    W.InputWideString(QStringLiteral("Primum"));
    FShell->SaveAnswer = Folder(QStringLiteral("work/First.qrx"));
    Click("FileSaveAs");
    EXPECT_EQ(QFileInfo(untitled->PathName()).fileName(), QStringLiteral("First.qrx"));
    EXPECT_TRUE(StoredText(FShell->SaveAnswer).contains("Primum"));

    // The recent-files list shows in the menu and opens its entries.
    const QString second = CopySample(QStringLiteral("Second.qrx"));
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

    TextWindow(*untitled).InputWideString(QStringLiteral(" Secundum"));
    TextWindow(*sample).SetCaretMark(TextWindow(*sample).PosFirst(), -1);
    TextWindow(*sample).InputWideString(QStringLiteral("Tertium "));
    Click("MISaveAll");
    EXPECT_TRUE(StoredText(FShell->SaveAnswer).contains("Secundum"));
    EXPECT_TRUE(StoredText(second).contains("Tertium Gallia"));

    // Close asks for a changed document; Cancel keeps it, No drops the change.
    FForm->ActivateMDIChild(&TextWindow(*sample));
    TextWindow(*sample).InputWideString(QStringLiteral("Quartum "));
    FContext.UI().FAnswers = {MsgBox::IdCancel};
    Click("FileClose");
    EXPECT_EQ(FContext.UI().FBoxes.size(), 1u);
    EXPECT_EQ(Dateien().Count(), 2);
    FContext.UI().FAnswers = {MsgBox::IdNo};
    Click("FileClose");
    EXPECT_EQ(Dateien().Count(), 1);
    EXPECT_FALSE(StoredText(second).contains("Quartum"));
}

// The View items reach the document: each part's window opens in the MDI
// area and becomes the active one; closing it leaves the main text's open.
TEST_F(MenuCommands, ViewItemsOpenPartWindowsThatCloseAlone)
{
    TDatei* D = Dateien().Get(CopySample(QStringLiteral("Sample.qrx")), true, nullptr);
    ASSERT_NE(D, nullptr);
    TDateiFormat& format = *D->Format;
    TDChild& text = TextWindow(*D);
    struct TCase {
        const char* item;
        std::function<TDCFile*()> part;
    };
    const TCase cases[] = {
        {"WindowsApparatus", [&] { return static_cast<TDCFile*>(format.AppFile(1)); }},
        {"WindowsNotes", [&] { return static_cast<TDCFile*>(format.NotFile(1)); }},
        {"WindowsHeaderfooter", [&] { return static_cast<TDCFile*>(format.HdlFile()); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        TDCFile* part = c.part();
        ASSERT_NE(part, nullptr);
        ASSERT_EQ(part->Wnd, nullptr);
        FForm->ActivateMDIChild(&text);
        Click(c.item);
        auto* window = dynamic_cast<TDChild*>(part->Wnd);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(FForm->ActiveDChild(), window);
        EXPECT_EQ(FForm->MdiArea()->subWindowList().size(), 2);

        window->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(part->Wnd, nullptr);
        EXPECT_EQ(format.TxtFile->Wnd, static_cast<TDChildBas*>(&text));
        EXPECT_EQ(FForm->MdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(Dateien().Count(), 1);
    }
    // The text item brings the main text's window back to the front.
    format.AppFile(1)->OpenWindow();
    Click("WindowsText");
    EXPECT_EQ(FForm->ActiveDChild(), &text);
}

// Find > Find again searches the active window and selects the hit.
TEST_F(MenuCommands, FindAgainFromTheMenuSelectsTheText)
{
    TDatei* D = Dateien().Get(CopySample(QStringLiteral("Sample.qrx")), true, nullptr);
    ASSERT_NE(D, nullptr);
    TDChild& text = TextWindow(*D);
    FForm->ActivateMDIChild(&text);
    text.SetCaretMark(text.PosFirst(), -1);
    FindReplData().Undefine();
    FindReplData().Find->Str = QStringLiteral("Belgae");
    Click("FindFindAgain");
    EXPECT_EQ(text.GetSelectedText(), QStringLiteral("Belgae"));
    EXPECT_TRUE(FContext.UI().FBoxes.empty());
}

// Regression: References > Update all turned every lemma of the sample
// into the hidden placeholder, since the sample's entries were written
// with their reference hidden. Its entries now carry the options new
// entries get (shown, with the bracket): the update keeps every lemma, an
// entry made with F5 is stored the same way, and Ctrl+S writes them.
TEST_F(MenuCommands, UpdateAllKeepsTheSamplesLemmata)
{
    const QString path = CopySample(QStringLiteral("Sample.qrx"));
    TDatei* D = Dateien().Get(path, true, nullptr);
    ASSERT_NE(D, nullptr);
    TDChild& text = TextWindow(*D);
    FForm->ActivateMDIChild(&text);
    const int32_t omnes = D->Format->TxtFile->Search(1, "omnes");
    ASSERT_GT(omnes, 0);
    text.SetCaretMark(omnes + 1, -1);
    QAction* reference = MenuAction(*FForm, "MIInsertAppRef");
    EXPECT_EQ(reference->shortcut(), QKeySequence(Qt::Key_F5));
    reference->trigger();
    FForm->ActivateMDIChild(&text);
    Click("EditUpdateAllReferences");
    FForm->ActivateMDIChild(&text);
    MenuAction(*FForm, "FileSave")->trigger();

    const QByteArray stored = StoredText(path);
    for (const char* lemma : {"Gallia", "Belgae", "divisa", "Celtae", "institutis", "omnes"})
        EXPECT_TRUE(stored.contains(QByteArray("\\") + lemma + "] \\W}")) << lemma;
    EXPECT_FALSE(stored.contains("{Fv+\\#\\F}")) << stored.toStdString();
}
