// The items the main window handles itself: which routine each runs, on
// which document, with which arguments; the dialogs they open; the
// switches they toggle.
#include "tests/app/AppTestSupport.h"

#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedShell.h"
#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "app/menuhandlers/TMenuWindows.h"
#include "app/startup/Preferences.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/preferences/TPreferencesDlg.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "platform/storage/TSettingsDatabase.h"
#include "platform/storage/TSettingsLocations.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TRecentFiles.h"
#include "editor/macros/TRepeatMsg.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "support/TTestContext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The windowed shell with its file dialogs answered by the test.
class TMenuHandlersAnsweringShell : public TWindowedShell {
public:
    // Keeps a copy of each request before answering, so a test can inspect title, filter and start
    // folder after the menu item has finished. No real dialog opens, so the run never waits for a
    // user.
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        Requests.push_back(R);
        return OpenAnswer;
    }
    std::vector<TOpenDialogRequest> Requests;
    QString OpenAnswer;
};

// Writes every routine run as "Routine(document, arguments)" into Calls;
// the documents are named by the test.
class TRecordingRoutines : public TMenuDocumentRoutines {
public:
    // These three hand back whatever the test has set. Null pointers and an empty list stand for a
    // window without documents, which is how the second pass over the item table runs.
    TDatei* Active() override { return FActive; }
    TDatei* ActiveMaster() override { return FMaster; }
    std::vector<TDatei*> ShownDocuments() override { return FShown; }
    // Returns the null that Note gives back, so the menu code sees a routine that ran but produced
    // no document.
    TDatei* M_New() override { return Note("M_New"); }
    TDatei* M_NewFromTemplate() override { return Note("M_NewFromTemplate"); }
    // Get and Import share Opening, which logs the bare file name and can be told to fail through
    // FOpeningThrows.
    TDatei* Get(const QString& path) override { return Opening("Get", path); }
    TDatei* Import(const QString& path) override { return Opening("Import", path); }
    void M_OpenCombFiles(TDatei& D) override { Note("M_OpenCombFiles", D); }
    void M_ImportApparatusFromFile(TDatei& D) override { Note("M_ImportApparatusFromFile", D); }
    void M_Save(TDatei& D) override { Note("M_Save", D); }
    void M_SaveAs(TDatei& D) override { Note("M_SaveAs", D); }
    void M_SaveAsTemplate(TDatei& D) override { Note("M_SaveAsTemplate", D); }
    // The flag is spelled out in the log, so the table entry "M_Close(A, false)" checks the
    // argument as well as the document.
    void M_Close(TDatei& D, bool Force) override { Note("M_Close", D, Force ? "true" : "false"); }
    void M_ExportTEI(TDatei& D) override { Note("M_ExportTEI", D); }
    void M_ExportRTF(TDatei& D) override { Note("M_ExportRTF", D); }
    void M_ExportHTML(TDatei& D) override { Note("M_ExportHTML", D); }
    void M_ExportPlainText(TDatei& D) override { Note("M_ExportPlainText", D); }
    void M_ExportMss(TDatei& D) override { Note("M_ExportMss", D); }
    void M_ExportPhylip(TDatei& D) override { Note("M_ExportPhylip", D); }
    void M_ExportSalemans(TDatei& D) override { Note("M_ExportSalemans", D); }
    // Answering true lets the caller carry on, which is why the FileIndex entry expects
    // "AskForDirtyReferences(M) Index(M)" and not the question alone.
    bool AskForDirtyReferences(TDatei& D) override
    {
        Note("AskForDirtyReferences", D);
        return true;
    }
    void M_MakePDF(TDatei& D) override { Note("M_MakePDF", D); }
    void M_Print(TDatei& D) override { Note("M_Print", D); }
    void M_PrintPreview(TDatei& D) override { Note("M_PrintPreview", D); }
    void M_SiglaAufloesen(TDatei& D) override { Note("M_SiglaAufloesen", D); }
    void M_SiglaBilden(TDatei& D) override { Note("M_SiglaBilden", D); }
    void M_SiglaEinzeln(TDatei& D) override { Note("M_SiglaEinzeln", D); }
    void M_SiglaRefresh(TDatei& D) override { Note("M_SiglaRefresh", D); }
    void M_UpdReferences(TDatei& D, bool DoComplain) override
    {
        Note("M_UpdReferences", D, DoComplain ? "true" : "false");
    }
    void M_InsertFile(TDatei& D) override { Note("M_InsertFile", D); }
    void M_Sigla(TDatei& D) override { Note("M_Sigla", D); }
    void M_ImportSigla(TDatei& D) override { Note("M_ImportSigla", D); }
    void M_DeleteMss(TDatei& D) override { Note("M_DeleteMss", D); }
    // The answer comes from FCanUndo: true leads on to the undo list, false makes the menu code
    // beep and stop there.
    bool CanUndoOrRedo(TDatei& D) override
    {
        Note("CanUndoOrRedo", D);
        return FCanUndo;
    }
    void M_ShowUsedFormats(TDatei& D) override { Note("M_ShowUsedFormats", D); }
    void Stemma(TDatei& D) override { Note("Stemma", D); }
    void UpdateAll() override { Note("UpdateAll"); }
    // The sign is logged too, so the pair IncWindowUpdates(1) and IncWindowUpdates(-1) shows that
    // the count is put back after the dialog.
    void IncWindowUpdates(int32_t A) override { Calls << QStringLiteral("IncWindowUpdates(%1)").arg(A); }

    // Compares addresses only and never looks into the document. Whatever is not FNamedActive
    // comes out as "M", so a test can tell just two documents apart.
    QString Name(const TDatei* D) const { return D == FNamedActive ? QStringLiteral("A") : QStringLiteral("M"); }

    TDatei* FActive = nullptr;
    TDatei* FMaster = nullptr;
    TDatei* FNamedActive = nullptr;  // written "A"; any other document "M"
    std::vector<TDatei*> FShown;
    bool FCanUndo = true;
    bool FOpeningThrows = false;
    QStringList Calls;

private:
    // Used for routines without a document. It returns null as a TDatei* so that the overrides
    // which must return a document can log and return in one expression.
    TDatei* Note(const char* routine)
    {
        Calls << QLatin1String(routine);
        return nullptr;
    }
    void Note(const char* routine, TDatei& D, const char* argument = nullptr)
    {
        // The optional argument brings its own comma: M_UpdReferences on the master with true
        // gives "M_UpdReferences(M, true)", while M_Save on the active document gives "M_Save(A)".
        Calls << QStringLiteral("%1(%2%3)")
                     .arg(QLatin1String(routine), Name(&D),
                          argument != nullptr ? QStringLiteral(", ") + QLatin1String(argument) : QString());
    }
    TDatei* Opening(const char* routine, const QString& path)
    {
        // Logged before the throw, so a failed opening still leaves one entry for the test to
        // count. Only the file name is kept, because the folder is a temporary one that the
        // expected texts cannot name.
        Calls << QStringLiteral("%1(%2)").arg(QLatin1String(routine), QFileInfo(path).fileName());
        if (FOpeningThrows)
            throw std::runtime_error("unreadable");
        return nullptr;
    }
};

// Writes every window and dialog asked for into the routines' Calls, so
// that one list shows the order of both.
class TRecordingWindows : public TMenuWindows {
public:
    // Holds a reference and does not own the routines, so the recording routines must stay alive
    // for as long as this object is asked for windows.
    explicit TRecordingWindows(TRecordingRoutines& routines) : FRoutines(routines) {}
    QWidget* FileSearch(QWidget*) override { return Note("FileSearch"); }
    bool IsFileSearch(const QWidget*) override { return false; }
    QWidget* FindWitnesses(QWidget*) override { return Note("FindWitnesses"); }
    QWidget* Navigator(QWidget*) override { return Note("Navigator"); }
    QWidget* ManualCollation(QWidget*, TDatei& D) override { return Note("ManualCollation", &D); }
    QWidget* NewGraphicsViewer(TMainForm&) override { return Note("NewGraphicsViewer"); }
    // The last flag tells the two ways in apart: the menu item expects "modal", the toolbar button
    // "modeless".
    void UndoList(QWidget*, QPoint, TDatei& D, bool Modal) override
    {
        FRoutines.Calls << QStringLiteral("UndoList(%1, %2)").arg(FRoutines.Name(&D), Modal ? "modal" : "modeless");
    }
    int32_t Collate(QWidget*, TDatei& D) override { return Modal("Collate", &D); }
    int32_t Statistics(QWidget*, TDatei& D) override { return Modal("Statistics", &D); }
    int32_t Index(QWidget*, TDatei& D) override { return Modal("Index", &D); }
    int32_t AutotextEditor(QWidget*) override { return Modal("AutotextEditor"); }
    int32_t Preferences(QWidget*) override { return Modal("Preferences"); }
    int32_t HyphenationMechanisms(QWidget*) override { return Modal("HyphenationMechanisms"); }
    // Logs the request first and then reports FHasPrinter, so a test can provoke the no-printer
    // message by clearing that flag.
    bool PrinterSetup(QWidget*) override
    {
        Note("PrinterSetup");
        return FHasPrinter;
    }
    bool FHasPrinter = true;

private:
    // No window is created; the menu code gets null back. Without a document the entry is the bare
    // name, such as "Navigator"; with one it is in the form "ManualCollation(A)".
    QWidget* Note(const char* what, TDatei* D = nullptr)
    {
        FRoutines.Calls << (D == nullptr ? QLatin1String(what)
                                         : QStringLiteral("%1(%2)").arg(QLatin1String(what), FRoutines.Name(D)));
        return nullptr;
    }
    // Reports Accepted, as if the user had confirmed the dialog at once, so the steps that follow
    // a confirmed dialog show up in the log.
    int32_t Modal(const char* what, TDatei* D = nullptr)
    {
        Note(what, D);
        return QDialog::Accepted;
    }
    TRecordingRoutines& FRoutines;
};

class MenuHandlers : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        auto shell = std::make_unique<TMenuHandlersAnsweringShell>();
        FShell = shell.get();
        SetDateiShell(std::move(shell));
        TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
        TWindowHost::Install(&MainFormHost());
        auto routines = std::make_unique<TRecordingRoutines>();
        FRoutines = routines.get();
        SetMenuRoutines(std::move(routines));
        // Needs FRoutines, which was set just above, because the windows log into the list kept by
        // the routines.
        auto windows = std::make_unique<TRecordingWindows>(*FRoutines);
        FWindows = windows.get();
        SetMenuWindows(std::move(windows));
        // QFile::copy does not create folders, so the one CopySample writes to must exist
        // beforehand.
        QDir().mkpath(Folder("work"));
        // Created last, so that the shell, the part environment, the window host and both
        // recorders are in place before any form code runs.
        FForm = std::make_unique<TMainForm>();
        FForm->show();
    }
    void TearDown() override { TearDownMainForm(FForm); }

    QString Folder(const char* name) const { return FContext.TempFolder() + u'/' + QLatin1String(name); }
    QString CopySample(const char* name)
    {
        const QString path = Folder("work") + u'/' + QLatin1String(name);
        // QFile::copy refuses to overwrite, so each name can be used just once within a test. The
        // check is EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        // A copy takes over the permissions of its source. Setting them makes the copy writable
        // even where the sample is read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // Two documents without windows: the active one and its master.
    void MakeActiveAndMaster()
    {
        TDatei* active = Dateien().Get(CopySample("Active.qrx"), false, nullptr);
        TDatei* master = Dateien().Get(CopySample("Master.qrx"), false, nullptr);
        // A failing ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_NE(active, nullptr);
        ASSERT_NE(master, nullptr);
        // FNamedActive is separate from FActive so that the naming does not depend on which
        // document is reported as active at the moment.
        FRoutines->FActive = FRoutines->FNamedActive = active;
        FRoutines->FMaster = master;
        // The order matters: MISaveAll is expected to log "M_Save(A) M_Save(M)".
        FRoutines->FShown = {active, master};
    }
    // Returns just the calls caused by this one item, since the log is emptied first. It
    // dereferences FRoutines, so tests that have set that pointer to null trigger the action
    // directly instead.
    QStringList Run(const char* item)
    {
        FRoutines->Calls.clear();
        QAction* action = MenuAction(*FForm, item);
        EXPECT_NE(action, nullptr) << item;
        // The menu state disables items without an active window; the
        // handler's own guard is what is tested here.
        if (action != nullptr) {
            // QAction::trigger does nothing on a disabled action, so without this line an empty
            // log could come from the menu state and not from the guard.
            action->setEnabled(true);
            action->trigger();
        }
        return FRoutines->Calls;
    }

    // Members are destroyed in reverse order, so being declared first keeps the context, with its
    // temporary folder, alive until the form is gone.
    TTestContext FContext;
    TMenuHandlersAnsweringShell* FShell = nullptr;
    TRecordingRoutines* FRoutines = nullptr;
    TRecordingWindows* FWindows = nullptr;
    std::unique_ptr<TMainForm> FForm;
};

QString Joined(const QStringList& calls)
{
    return calls.join(u' ');
}

}  // namespace

// Each item runs its routine on the active document or on the active
// master; without a document the document items run nothing.
TEST_F(MenuHandlers, EachItemRunsItsRoutineOnItsDocument)
{
    MakeActiveAndMaster();
    // Serves both FileOpen and FileImportFile, the two items in the table that go through the open
    // dialog.
    FShell->OpenAnswer = SamplePath();
    // No such file is created. The recording Get logs the name without reading anything, so the
    // entry in the recent list is enough for FileFile1.
    TAppContext::Current().Global<TRecentFiles>().Add(Folder("work") + QStringLiteral("/Recent.qrx"));
    // Each row gives the item, the log expected with documents and the log expected without. Calls
    // are separated by blanks in the order they ran, so "CanUndoOrRedo(A) UndoList(A, modal)" also
    // requires the question to come before the list.
    struct {
        const char* item;
        const char* withDocument;
        const char* without;
    } cases[] = {
        {"FileNew", "M_New", "M_New"},
        {"FileNewFromTemplate", "M_NewFromTemplate", "M_NewFromTemplate"},
        {"FileOpen", "Get(Sample.qrx)", "Get(Sample.qrx)"},
        {"FileFile1", "Get(Recent.qrx)", "Get(Recent.qrx)"},
        {"FileOpenAssociated", "M_OpenCombFiles(A)", ""},
        {"FileSearchFiles", "FileSearch", "FileSearch"},
        {"FileImportFile", "Import(Sample.qrx)", "Import(Sample.qrx)"},
        {"FileImportNotes", "M_ImportApparatusFromFile(A)", ""},
        {"MIFileCollate", "Collate(A)", ""},
        {"FileSave", "M_Save(A)", ""},
        {"MISaveAll", "M_Save(A) M_Save(M)", ""},
        {"FileSaveAs", "M_SaveAs(A)", ""},
        {"FileSaveAsTemplate", "M_SaveAsTemplate(A)", ""},
        {"FileClose", "M_Close(A, false)", ""},
        {"FileExportTei", "M_ExportTEI(A)", ""},
        {"FileExportRTF", "M_ExportRTF(A)", ""},
        {"FileExportHTML", "M_ExportHTML(A)", ""},
        {"MIExpPlainText", "M_ExportPlainText(A)", ""},
        {"FileIndex", "AskForDirtyReferences(M) Index(M)", ""},
        {"FileExportManuscript", "M_ExportMss(A)", ""},
        {"FileExportPhylip", "M_ExportPhylip(A)", ""},
        {"FileExportSalemans", "M_ExportSalemans(A)", ""},
        {"FileMakePDF", "M_MakePDF(M)", ""},
        {"FilePrint", "M_Print(M)", ""},
        {"FilePrintPreview", "M_PrintPreview(M)", ""},
        {"FilePrinterSetup", "PrinterSetup", "PrinterSetup"},
        {"FileStatistics", "Statistics(A)", ""},
        {"EditSolveSigla", "M_SiglaAufloesen(A)", ""},
        {"EditBuildSigla", "M_SiglaBilden(A)", ""},
        {"EditBuildSiglaSingle", "M_SiglaEinzeln(A)", ""},
        {"EditRefreshSigla", "M_SiglaRefresh(A)", ""},
        {"EditUpdateAllReferences", "M_UpdReferences(M, true)", ""},
        {"MIUndoRedo", "CanUndoOrRedo(A) UndoList(A, modal)", ""},
        {"InsertFile", "M_InsertFile(A)", ""},
        {"OptionsSigla", "M_Sigla(A)", ""},
        {"OptionsImportSigla", "M_ImportSigla(A)", ""},
        {"FindFindMss", "FindWitnesses", "FindWitnesses"},
        {"FindDeleteMss", "M_DeleteMss(A)", ""},
        {"MIDocNavigator", "Navigator", "Navigator"},
        {"MIGraphicsviewer", "NewGraphicsViewer", "NewGraphicsViewer"},
        {"MIManualCollation", "ManualCollation(A)", ""},
        {"MIShowUsedFormats", "M_ShowUsedFormats(A)", ""},
        {"OptionsStemma", "Stemma(A)", ""},
        {"OptionsShortcuts", "AutotextEditor", "AutotextEditor"},
        {"OptionsPreferences", "Preferences UpdateAll", "Preferences UpdateAll"},
        {"OptionHyphenation", "IncWindowUpdates(1) HyphenationMechanisms UpdateAll IncWindowUpdates(-1)",
         "IncWindowUpdates(1) HyphenationMechanisms UpdateAll IncWindowUpdates(-1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Joined(Run(c.item)), QLatin1String(c.withDocument));
    }
    // None of the items may have put up a message on the normal path.
    EXPECT_TRUE(FContext.UI().FBoxes.empty());

    // The documents stay open in the document list; only the routines stop reporting them. FShown
    // is emptied too, because MISaveAll goes by the shown documents and not by the active one.
    FRoutines->FActive = FRoutines->FMaster = nullptr;
    FRoutines->FShown.clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(Joined(Run(c.item)), QLatin1String(c.without)) << "without an active document";
    }
}

// The dialogs' settings, and what answers a refusal or a failure: the
// warning beep, the no-printer message, nothing at all for opening.
TEST_F(MenuHandlers, DialogSettingsAndFailures)
{
    MakeActiveAndMaster();
    Run("FileImportFile");
    ASSERT_EQ(FShell->Requests.size(), 1u);
    EXPECT_EQ(FShell->Requests[0].Title, QStringLiteral("Import Document"));
    EXPECT_EQ(FShell->Requests[0].HelpContext, 202);
    EXPECT_EQ(FShell->Requests[0].FilterIndex, 0);
    EXPECT_TRUE(FShell->Requests[0].DefaultExt.isEmpty());
    // Only the two ends of the filter are checked, so the formats between them can change without
    // touching this test.
    EXPECT_TRUE(FShell->Requests[0].Filter.startsWith(QStringLiteral("Readable Files|*.qrx;*.txt;")));
    EXPECT_TRUE(FShell->Requests[0].Filter.endsWith(QStringLiteral("|Any File|*.*")));
    // This file is never created. The log stays empty because the import routine is not reached at
    // all.
    FShell->OpenAnswer = Folder("work") + QStringLiteral("/gone.txt");
    EXPECT_TRUE(Run("FileImportFile").isEmpty()) << "a chosen file that does not exist is not imported";

    // Failures while opening have been reported by the document list.
    FRoutines->FOpeningThrows = true;
    FShell->OpenAnswer = SamplePath();
    // Puts an existing file into the recent list, so that FileFile1 has something to open and
    // fails only because of the throw.
    TAppContext::Current().Global<TRecentFiles>().Add(SamplePath());
    for (const char* item : {"FileOpen", "FileFile1", "FileImportFile"}) {
        SCOPED_TRACE(item);
        // One entry means the routine was reached and threw, and that the exception was caught
        // before it could leave the action and end the test.
        EXPECT_EQ(Run(item).size(), 1);
    }
    EXPECT_TRUE(FContext.UI().FBoxes.empty());

    FRoutines->FCanUndo = false;
    // Compared as a difference, so beeps from earlier steps do not count.
    const int beeps = FContext.UI().FBeeps;
    // The log ends after the question: with nothing to undo, the list is not asked for.
    EXPECT_EQ(Joined(Run("MIUndoRedo")), QStringLiteral("CanUndoOrRedo(A)"));
    EXPECT_EQ(FContext.UI().FBeeps, beeps + 1) << "nothing to undo or redo";
    QToolButton* listButton = FForm->findChild<QToolButton*>(QStringLiteral("TBUndo2"));
    ASSERT_NE(listButton, nullptr);
    FRoutines->FCanUndo = true;
    // Emptied by hand because the button is pressed directly and not through Run.
    FRoutines->Calls.clear();
    emit listButton->pressed();
    EXPECT_EQ(Joined(FRoutines->Calls), QStringLiteral("CanUndoOrRedo(A) UndoList(A, modeless)"));

    FWindows->FHasPrinter = false;
    Run("FilePrinterSetup");
    ASSERT_EQ(FContext.UI().FBoxes.size(), 1u);
    EXPECT_EQ(FContext.UI().FBoxes[0].text,
              QStringLiteral("No printer seems to be available. Please install a printer and try again."));
    EXPECT_EQ(FContext.UI().FBoxes[0].caption, QStringLiteral("Printing Error"));
    // Masks out the other flag bits, so only the icon is compared and the choice of buttons does
    // not matter here.
    EXPECT_EQ(FContext.UI().FBoxes[0].flags & 0xF0, MsgBox::IconWarning);
}

// The open dialog starts where the last document opened through it lay,
// also after a restart, and always on the first filter.
TEST_F(MenuHandlers, OpenDialogRemembersItsFolderAcrossARestart)
{
    // The file does not exist and the recording Get returns null, yet its folder must be
    // remembered: what counts is the path chosen in the dialog.
    FShell->OpenAnswer = Folder("work") + QStringLiteral("/Chosen.qrx");
    // The first request is made before any choice, so only the second one can show the remembered
    // folder.
    Run("FileOpen");
    Run("FileOpen");
    ASSERT_EQ(FShell->Requests.size(), 2u);
    EXPECT_EQ(QFileInfo(FShell->Requests[1].FileName).path(), Folder("work"));

    FForm->close();  // stores the preferences
    FForm.reset();
    // Wipes the values in memory. Without this the folder could survive there, and the test would
    // pass even if nothing had been stored.
    Preferences() = TPreferences();
    // False reads the stored settings back; true, as used in the search scope test, writes them.
    // This must come before the new form is built, as it would in a restart.
    ReadWritePreferences(false);
    FForm = std::make_unique<TMainForm>();
    Run("FileOpen");
    ASSERT_EQ(FShell->Requests.size(), 3u);
    EXPECT_EQ(QFileInfo(FShell->Requests[2].FileName).path(), Folder("work"));
    // Covers all three requests, so neither the earlier choice nor the restart may change filter,
    // title or help context.
    for (const TOpenDialogRequest& R : FShell->Requests) {
        EXPECT_EQ(R.FilterIndex, 0);
        EXPECT_EQ(R.Title, QStringLiteral("Open Document"));
        EXPECT_EQ(R.HelpContext, 201);
    }
}

// Regression: OK in the options dialog wrote nothing to the settings; only
// a clean exit did, so a crash took the AutoSave choice with it, and the
// next start worked on unprotected. A fresh store, as the next start opens
// it, reads the choices without the window having closed.
TEST_F(MenuHandlers, OptionsDialogOkStoresTheChoicesAtOnce)
{
    // The real windows are needed here, because the recorder would report Accepted without showing
    // a dialog or changing a setting.
    SetMenuWindows(std::make_unique<TMenuWindows>());
    FRoutines = nullptr;  // gone with the spies
    // Makes sure the option starts off, so that finding it on later can only come from the dialog.
    ASSERT_FALSE(Preferences().AutoRecover);
    // The modal dialog blocks inside trigger, so the answer has to be queued beforehand; the timer
    // fires once the dialog runs its own event loop. An ASSERT that fails in here leaves only the
    // lambda.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TPreferencesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->CBUseAutoSave->setChecked(true);
        dialog->SEAutoSave->SetValue(1);
        dialog->accept();
    });
    // Returns only after the dialog has closed, so the checks below see the state after OK.
    MenuAction(*FForm, "OptionsPreferences")->trigger();
    ASSERT_TRUE(Preferences().AutoRecover);

    // A separate read-only store on the same path sees what has been written, not what the
    // application merely holds in memory. The form is still open at this point, so its closing
    // cannot have done the writing.
    TSettingsDatabase store(UserSettingsPath(), TSettingsAccess::ReadOnly);
    const auto on = store.ReadValue(QStringLiteral("Preferences"), QStringLiteral("AutoRecover"));
    const auto interval = store.ReadValue(QStringLiteral("Preferences"), QStringLiteral("AutoRecoverInterval"));
    // Both must hold a value before they are dereferenced below; a missing entry ends the test
    // here.
    ASSERT_TRUE(on.has_value());
    ASSERT_TRUE(interval.has_value());
    // The switch is stored as an integer, so on reads back as 1. The interval is the 1 entered in
    // the dialog.
    EXPECT_EQ(on->integer, 1);
    EXPECT_EQ(interval->integer, 1);
}

// Real routines: a recent file that has gone opens nothing, and the
// document list says so.
TEST_F(MenuHandlers, VanishedRecentFileOpensNothing)
{
    // The windows are replaced before the routines, because the recording windows hold a reference
    // to the recording routines.
    SetMenuWindows(std::make_unique<TMenuWindows>());
    SetMenuRoutines(std::make_unique<TMenuDocumentRoutines>());
    // The file exists when it enters the recent list and is removed afterwards, which is how an
    // entry goes stale in use.
    const QString gone = CopySample("Gone.qrx");
    TAppContext::Current().Global<TRecentFiles>().Add(gone);
    ASSERT_TRUE(QFile::remove(gone));
    FRoutines = nullptr;  // gone with the spies
    MenuAction(*FForm, "FileFile1")->trigger();
    // The failed opening must not leave a half-made document behind in the list.
    EXPECT_EQ(Dateien().Count(), 0);
    ASSERT_EQ(FContext.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(FContext.UI().FBoxes[0].text.contains(QStringLiteral("File not found")))
        << FContext.UI().FBoxes[0].text.toStdString();
}

// The search scope: one of four items checked, its tag the stored value.
TEST_F(MenuHandlers, SearchScopeItemsCheckOneAndStoreIt)
{
    // The position in this array is the value to be stored: "SearchWithinAll" stands at 3, so
    // choosing it must store 3.
    const char* const items[] = {"SearchWithinWindow", "SearchWithinDocument", "SearchWithinAssociated",
                                 "SearchWithinAll"};
    // Each value differs from the one before, so every round after the first has to move the check
    // mark and change the stored number.
    for (int32_t scope : {3, 0, 2, 1}) {
        SCOPED_TRACE(scope);
        Run(items[scope]);
        // Looks at all four items, so a check mark left on the previous choice fails as surely as
        // a missing one on the new choice.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(MenuAction(*FForm, items[i])->isChecked(), i == scope) << items[i];
        ReadWritePreferences(true);
        // The default of -1 is none of the four scopes, so an entry that was never written cannot
        // pass for a stored 0.
        EXPECT_EQ(Settings().ReadInteger(QStringLiteral("Preferences"), QStringLiteral("SearchWithin"), -1), scope);
    }
}

// Each switch toggles its value and its check mark, twice back to the start.
TEST_F(MenuHandlers, SwitchItemsToggleValueAndCheckMark)
{
    // A plain pointer for the lambdas below to capture; it stays valid because the form is not
    // replaced in this test.
    TMainForm* form = FForm.get();
    struct {
        const char* item;
        // std::function lets lambdas with and without a capture share one column: some switches
        // live in the preferences, others in the form.
        std::function<bool()> value;
    } cases[] = {
        {"MIEditWithNotes", [] { return Preferences().CopyPasteWithNotes; }},
        {"WindowsShowAllCarets", [] { return Preferences().ShowInactiveCarets; }},
        {"OptionsPopupGraphics", [] { return Preferences().PopupGraphics; }},
        {"WindowsSyncAlways", [form] { return form->SyncWindowsAlways(); }},
        {"WindowsSyncDocsAlways", [form] { return form->SyncDocsAlways(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = MenuAction(*FForm, c.item);
        // Taken from the running state, so the test does not depend on whether a switch is on or
        // off by default.
        const bool before = c.value();
        EXPECT_EQ(item->isChecked(), before);
        item->trigger();
        EXPECT_EQ(c.value(), !before);
        EXPECT_EQ(item->isChecked(), !before);
        // The second trigger checks the way back and leaves the switch as it was found.
        item->trigger();
        EXPECT_EQ(c.value(), before);
        EXPECT_EQ(item->isChecked(), before);
    }
}

// "Play n times" plays only for a whole number above 0; the played
// commands reach the spy window.
TEST_F(MenuHandlers, PlayNTimesPlaysOnlyForACountAboveZero)
{
    TWindowHost::Install(&MainFormHost());
    auto* child = new TSpyTarget;
    child->FDocumentWindow = true;
    FForm->AddMDIChild(child)->show();
    FForm->ActivateMDIChild(child);
    // Records exactly one command, so the number of commands the child receives equals the number
    // of plays: the answer "3" must give 3 entries.
    RepeatMsg().StartRecording(nullptr);
    FForm->RepeatMsgDo(273, 103, rm_None, nullptr);
    RepeatMsg().StopRecording();
    struct {
        const char* answer;
        size_t plays;
    } cases[] = {{"0", 0}, {"-1", 0}, {"abc", 0}, {"2.5", 0}, {"3", 3}, {" 2 ", 2}};
    // The refused answers are zero, a negative number, a word and a fraction, which is not
    // rounded; blanks around a number are accepted, so " 2 " plays twice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        child->FCommands.clear();
        // Queues one answer for the input box. Each run has to use it up, or the last step would
        // find a leftover answer where it expects none.
        FContext.UI().FInputs.push_back(QLatin1String(c.answer));
        Run("MacroPlayNTimes");
        EXPECT_EQ(child->FCommands.size(), c.plays);
    }
    child->FCommands.clear();
    Run("MacroPlayNTimes");  // no answer queued: Cancel
    EXPECT_TRUE(child->FCommands.empty());
}

// New from template and Save as template reach their dialogs through the
// windowed shell; each is closed with Cancel as soon as it shows.
TEST_F(MenuHandlers, TemplateItemsShowTheirDialogs)
{
    // A shell of its own, not the installed one, whose methods are called directly without passing
    // through the menu.
    TWindowedShell shell;
    QString shown;
    // Must be called before each dialog, since the dialog call blocks and one timer closes only
    // one dialog. The class name is noted before the rejection, so the test can tell which dialog
    // came up.
    const auto cancelWhenShown = [&shown] {
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = QLatin1String(dialog->metaObject()->className());
                dialog->reject();
            }
        });
    };
    QString name;
    cancelWhenShown();
    // Cancel must come back as false, so that the caller does not save under an unconfirmed name.
    EXPECT_FALSE(shell.SaveTemplateDialog(name));
    EXPECT_EQ(shown, QStringLiteral("TSaveTemplateDlg"));
    cancelWhenShown();
    EXPECT_TRUE(shell.ChooseTemplate().isEmpty());
    // The variable still held the first dialog's name, so this also fails if no second dialog
    // appeared.
    EXPECT_EQ(shown, QStringLiteral("TNewFromTemplateDlg"));
}
