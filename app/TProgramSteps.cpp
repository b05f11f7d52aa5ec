/*
 * Carries one start of the windowed program from its parameters to its exit code. The constructor
 * fills the seams through which document, editor and print code reach windows and dialogs, so it
 * has to run before that code needs them. The claim on the channel then decides the path: files go
 * to a running instance, or this start makes its own main window and, if it holds the server,
 * answers later starts. Both servers keep a raw pointer to the main window in their callbacks,
 * which fixes the order of the teardown in RunMessageLoop.
 */
#include "app/TProgramSteps.h"

#include "app/TDesktopServicesShell.h"
#include "app/batch/ProgramCommandLine.h"
#include "app/batch/TBatchInteraction.h"
#include "app/update/ManualUpdate.h"
#include "app/update/TDownloadUpdateFetcher.h"
#include "app/update/TUpdateCheck.h"
#include "core/InstalledBuild.h"
#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/keyboard/TInternalFontKeyboard.h"
#include "app/help/THelpLaunchers.h"
#include "app/starfield/TStarFieldOverlay.h"
#include "app/startup/EChannelError.h"
#include "app/startup/GlobalInitialisation.h"
#include "app/startup/InstanceChannel.h"
#include "app/startup/ShellGlobals.h"
#include "app/startup/StoredParams.h"
#include "app/startup/TInstanceServer.h"
#include "app/macromenu/TMacroInfoCommandOps.h"
#include "app/macromenu/TQRXMacroServer.h"
#include "app/mainwindow/TLogoWnd.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "app/mainwindow/TMainFormFormatToolTarget.h"
#include "app/mainwindow/PreviewPanel.h"
#include "app/mainwindow/TMainFormObjectMenu.h"
#include "app/menuhandlers/MenuCommandRunner.h"
#include "convert/TProgramImportConverters.h"
#include "document/transfer/TImportConverters.h"
#include "app/TPrintLineLayout.h"
#include "app/TQtSystemColors.h"
#include "app/TWindowedDateiWindows.h"
#include "app/TWindowedDocumentOutput.h"
#include "convert/tei/TTEIServices.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "dialogs/import/TDialogVRNAChoices.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "print/printing/TQtPrintDialogShell.h"
#include "app/TWindowedLaunchedDialogs.h"
#include "app/TWindowedPartEnvironment.h"
#include "app/TWindowedPreviewSwitches.h"
#include "app/TWindowedShell.h"
#include "app/windowed/TWindowedFacsimileServices.h"
#include "app/windowed/TWindowedLinkLayoutServices.h"
#include "app/windowed/TWindowedMainTextDialogs.h"
#include "app/windowed/TWindowedTextObjectHost.h"
#include "app/windowed/TWindowedApparatusDialogs.h"
#include "app/windowed/TWindowedTextOpsDialogs.h"
#include "app/windowed/TWindowedHeaderDialogs.h"
#include "core/GeneralProcs.h"
#include "core/files/PathText.h"
#include "core/files/TQRXIniFile.h"
#include "dialogs/documentformat/TFormatSubDialogs.h"
#include "dialogs/fontparagraph/TSchriftDlgRelative.h"
#include "dialogs/formattemplates/TTemplateTabDialogs.h"
#include "dialogs/launchers/TLaunchedDialogs.h"
#include "dialogs/launchers/TWindowedDocumentDialogs.h"
#include "dialogs/launchers/TWindowedMarkupDialogs.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/partsettings/TPartSettingsDialogs.h"
#include "document/TDateien.h"
#include "editor/apparatus/TAppNotEntryTarget.h"
#include "editor/charmap/TXkbCharKeys.h"
#include "document/seams/TDateiWindows.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/text/find/TTransliteration.h"
#include "editor/commands/TEditorCommandHost.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/formatting/TWindowedFormatDialogs.h"
#include "editor/markup/TShortCutsAutotext.h"
#include "editor/objects/EditorObjectClasses.h"
#include "editor/preview/TPreviewHost.h"
#include "editor/roadmap/TRoadmapForm.h"
#include "editor/search/TFrmRegExGroups.h"
#include "editor/fields/TEditorFieldServices.h"
#include "editor/fields/TFieldKind.h"
#include "editor/index/IndexFieldKind.h"
#include "editor/index/TIndex.h"
#include "dialogs/bibliography/TWindowedBiblioDialogs.h"
#include "dialogs/counters/TWindowedCounterDialog.h"
#include "dialogs/links/TWindowedLinkDialogs.h"
#include "dialogs/paragraphnumbers/TWindowedParagraphNumbersDialog.h"
#include "dialogs/pdf/TWindowedPdfDialogs.h"
#include "dialogs/witnessmatrix/WitnessMatrixDialogs.h"
#include "editor/objects/TQRXImageObject.h"
#include "editor/popups/TQtInteraction.h"
#include "resources/StringTable.h"
#include "platform/TAppContext.h"
#include "print/manager/TPOManager.h"
#include "print/pages/StoredPageBreaks.h"
#include "print/pdf/TPdfDialogs.h"
#include "reference/biblio/TBiblio.h"
#include "reference/index/TIndexBuilder.h"
#include "reference/index/build/TPrintOutsIndexBuilder.h"
#include "witnesses/facsimile/TRecentPictures.h"
#include "witnesses/reconstruction/RebuilderMakers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>

// Installs the windowed side of each seam before any other step runs. The lambdas set here capture
// nothing, so they hold no pointer to this object or to a window; what they need they look up when
// called.
TProgramSteps::TProgramSteps(QStringList params, TStartKind kind) : FParams(std::move(params)), FKind(kind)
{
    InstallQtInteraction();
    TAppContext::Current().SetShell(std::make_unique<TDesktopServicesShell>());
    InstallEditorObjectClasses();
    TFieldServices::Install(std::make_unique<TEditorFieldServices>());
    TLinkDialogs::Install(std::make_unique<TWindowedLinkDialogs>());
    TCounterDialog::Install(std::make_unique<TWindowedCounterDialog>());
    // The registry gets an address and not an owning pointer, so the field kind has to live as
    // long as it is registered.
    FieldRegistry::Replace(TIndex::TypeID, &IndexFieldKind());
    // The parent is the window active at the time of the call. A cancelled dialog returns a null
    // string, so callers must take an empty name as no choice.
    TQRXImageObject::OpenPictureDialog() = [] {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), LoadStr(309), QString(),
                                            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.svg *.svgz "
                                                           "*.emf *.wmf);;All files (*)"));
    };
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    SetDateiShell(std::make_unique<TWindowedShell>());
    SetDateiWindows(std::make_unique<TWindowedDateiWindows>());
    SetDocumentCommandHost(std::make_unique<TEditorCommandHost>());
    SetDocumentDialogs(std::make_unique<TWindowedDocumentDialogs>());
    SetDocumentOutput(std::make_unique<TWindowedDocumentOutput>());
    TPrintDialogShell::Install(std::make_unique<TQtPrintDialogShell>());
    SetLaunchedDialogs(std::make_unique<TWindowedLaunchedDialogs>());
    SetFormatSubDialogs(std::make_unique<TWindowedFormatSubDialogs>());
    SetTemplateTabDialogs(std::make_unique<TWindowedTemplateTabDialogs>());
    SetPartSettingsDialogs(std::make_unique<TWindowedPartSettingsDialogs>());
    TDChildCommandOps::Install(std::make_unique<TMacroInfoCommandOps>());
    TEntryTargetWindow::Install(std::make_unique<TAppNotEntryTarget>());
    TObjectMenu::Install(std::make_unique<TMainFormObjectMenu>());
    TFormatDialogs::Install(std::make_unique<TWindowedFormatDialogs>());
    TFormatToolTarget::Install(std::make_unique<TMainFormFormatToolTarget>());
    TParagraphNumbersDialog::Install(std::make_unique<TWindowedParagraphNumbersDialog>());
    TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
    // Unlike its neighbours this passes a plain pointer: the host object belongs to MainFormHost
    // and is not handed over here.
    TWindowHost::Install(&MainFormHost());
    TPreviewHost::Install(std::make_unique<TMainFormPreviewHost>());
    TPreviewSwitches::Install(std::make_unique<TWindowedPreviewSwitches>());
    TPdfDialogs::Install(std::make_unique<TWindowedPdfDialogs>());
    TLineLayout::Install(std::make_unique<TPrintLineLayout>());
    TSystemColors::Install(std::make_unique<TQtSystemColors>());
    TCharKeys::Install(TXkbCharKeys::ForDisplay());
    InstallStoredPageBreaks();
    TPOManagerBasic::Install(std::make_unique<TPOManager>());
    TIndexBuilder::Install(std::make_unique<TPrintOutsIndexBuilder>());
    TextSearchServices().LoadTransliterationFn = LoadGlobalTransliteration;
    // The groups window hides and shows with the other tool windows.
    TextSearchServices().ShowRegExGroupsFn = [] {
        // Looked up at each call, since no main window exists yet when the function is installed.
        // Without one the request does nothing.
        if (TMainForm* form = ::MainForm())
            RememberToolWindow(*form, ShowRegExGroups(form));
    };
    // The windowed sides of the text windows' dialogs, in-text objects and
    // links; every seam and where it is filled: app/ProgramSeams.cpp.
    TMainTextDialogs::Install(std::make_unique<TWindowedMainTextDialogs>());
    TTextObjectHost::Install(std::make_unique<TWindowedTextObjectHost>());
    TTextOpsDialogs::Install(std::make_unique<TWindowedTextOpsDialogs>());
    THeaderDialogs::Install(std::make_unique<TWindowedHeaderDialogs>());
    TApparatusDialogs::Install(std::make_unique<TWindowedApparatusDialogs>());
    TLinkLayoutServices::Install(std::make_unique<TWindowedLinkLayoutServices>());
    TFacsimileServices::Install(std::make_unique<TWindowedFacsimileServices>());
    TTEIServices::Install(std::make_unique<TProgramTEIServices>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    TVRNAChoices::Install(std::make_unique<TDialogVRNAChoices>());
    TVariantManager::Install(RebuilderMakers());
    TFontKeyboard::Install(std::make_unique<TInternalFontKeyboard>());
    TAutotextSource::Install(std::make_unique<TShortCutsAutotext>());
    TMarkupDialogs::Install(std::make_unique<TWindowedMarkupDialogs>());
    HelpLaunchers().About = [](QWidget* owner) { ExecuteAboutDlg(owner); };
    InstallInternetUpdate();
    TBiblioBasic::Install(&TBiblio::Make);
    TBiblioDialogs::Install(std::make_unique<TWindowedBiblioDialogs>());
    TRoadmapForm::InstallMaker();
    InstallWitnessMatrixDialogs();
    InstallStarField();
}

// Defined here, where the window and server classes are complete: the header merely declares them,
// and unique_ptr cannot destroy an incomplete type.
TProgramSteps::~TProgramSteps() = default;

// A start that cannot use the channel (no private folder for it) still
// runs, alone.
void TProgramSteps::ClaimChannel()
{
    // Set before the attempt, so that a claim that failed still counts as made and CreateMainForm
    // does not try a second time.
    FClaimed = true;
    try {
        // A batch run only looks: files handed to it would go with its end.
        FClaim = ClaimInstance(InstanceChannel::SocketPath(), FKind != TStartKind::Switches);
    } catch (const EChannelError& e) {
        // FClaim keeps its initial state and FServer stays null; the later steps test for both.
        std::fprintf(stderr, "lectiora: running without the channel to other starts: %s\n", e.what());
        return;
    }
    // The listening socket moves into FServer here, but its handlers are set in CreateMainForm,
    // once there is a window to receive anything.
    if (FClaim.Server)
        FServer = std::make_unique<TInstanceServer>(std::move(FClaim.Server));
}

// Returns true when the running instance has taken the files, so that this start has nothing left
// to open. With an instance running, two plain file names are handed over and give true; no
// parameters, or two names and a switch, give false and this start goes on by itself.
bool TProgramSteps::PassParamsToRunningInstance()
{
    ClaimChannel();
    if (FClaim.RunningInstance) {
        const bool anySwitch = std::any_of(FParams.begin(), FParams.end(), IsSwitchText);
        if (FParams.isEmpty() || anySwitch)
            return false;
        // Relies on the claim: whenever RunningInstance is set, Peer has to hold the connection to
        // that instance.
        HandOff(*FClaim.Peer, FParams);  // raises when the files could not be delivered
        return true;
    }
    return false;
}

void TProgramSteps::ShowLogoWithInitGlobals()
{
    // The global initialisation is handed to the logo window as its work. The window is a local,
    // so the captured this cannot outlive the step.
    TLogoWnd logo([this] { InitGlobals(); });
    logo.Run();
}

// The leading :: picks the free function; without it the method would call itself without end.
void TProgramSteps::InitGlobals()
{
    ::InitGlobals();
}

// A batch run waits on no window: there the offer answers No at once.
bool TProgramSteps::CheckForUpdateAtStart()
{
    const bool batch = FKind == TStartKind::Switches;
    // The batch answers replace the Qt interaction for the length of the check, so they have to be
    // in place before it is made.
    if (batch)
        TAppContext::Current().SetUI(std::make_unique<TBatchInteraction>());
    // A named local, because the check below works with it and is itself a temporary: the fetcher
    // outlives it.
    TDownloadUpdateFetcher fetcher;
    const bool taken = TUpdateCheck(fetcher, InstalledBuildDate()).CheckForUpdateAtStart();
    // Puts back what the constructor installed, so that later steps of a batch run ask through Qt
    // again.
    if (batch)
        InstallQtInteraction();
    return taken;
}

// Writes the same Update/Params entry that DeleteRestartParams removes. An empty list writes
// nothing, which leaves an entry from before as it was.
void TProgramSteps::StoreParamsForRestart()
{
    if (!FParams.isEmpty())
        Settings().WriteString(QStringLiteral("Update"), QStringLiteral("Params"), FormatStoredParams(FParams));
}

void TProgramSteps::SetHelpFile()
{
    // The relative path is appended without a separator, so GetProgramDir has to end in one. From
    // /opt/x/bin/ the joined text /opt/x/bin/../share is cleaned to /opt/x/share before the rest
    // of the path.
    ShellGlobals().HelpFile = QDir::cleanPath(GetProgramDir() + QStringLiteral("../share/lectiora/help/index.html"));
}

void TProgramSteps::CreateMainForm()
{
    // FClaimed is still false when PassParamsToRunningInstance was not run in this start. The
    // claim has to come before the window, which is told whether another instance is running.
    if (!FClaimed)
        ClaimChannel();  // the automation start listens too, but hands nothing over
    FMainForm = std::make_unique<TMainForm>(TStartParams{FParams, FClaim.RunningInstance});
    FMainForm->RestoreAutoSave = [] { Dateien().RestoreAutoSaveCopies(); };
    // The callback is stored in the form itself, so the plain pointer is valid for as long as the
    // callback exists.
    TMainForm* shown = FMainForm.get();
    FMainForm->ProcessCommandLine = [shown](const QStringList& params) {
        return ProcessProgramCommandLine(*shown, params);
    };
    InstallGraphicsViewers(*FMainForm);
    // FServer is null when the claim raised an error or brought no server; then no other start can
    // reach this window.
    if (FServer) {
        TMainForm* form = FMainForm.get();
        // Holds the form by plain pointer, so the server must be gone before the form is
        // destroyed.
        FServer->SetHandOff([form](int32_t wParam, const QString& text) { return form->ReceiveHandOff(wParam, text); });
        FServer->SetConversation([](const QJsonObject& message) { return TQRXMacroServer().Answer(message); });
    }
    FMainForm->show();
    // A batch run that ends with its switch serves no client: it leaves the
    // names to a running instance and tells nothing of them.
    const bool endingBatch = FKind == TStartKind::Switches && TCommandLineOutcome{SwitchLetter(FParams)}.ClosesProgram();
    // Both halves of the test count: a batch start whose switch leaves the program open is served
    // like any other.
    if (!endingBatch)
        StartAutomationServer();
}

// Served in every start that shows the main window; a start without a
// session bus, or while another program holds the names, runs unserved.
// In the automation start the last client's release ends the program; in
// a normal start releases never do.
void TProgramSteps::StartAutomationServer()
{
    FAutomation = std::make_unique<TAutomationServer>(QDBusConnection::sessionBus());
    // The makers build a new object at each call and give it to the caller. They are set before
    // Start, so the server is complete when the first client can reach it.
    FAutomation->MakeApplication = [] { return std::make_unique<TApplication>(); };
    FAutomation->MakeTextWindow = [] { return std::make_unique<TTextWindow>(nullptr); };
    // OnLastRelease stays unset in the other kinds of start, which is what keeps their window open
    // when clients leave.
    if (FKind == TStartKind::Automation) {
        TMainForm* form = FMainForm.get();
        FAutomation->OnLastRelease = [form] { form->ComServerLastRelease(); };
    }
    QString reason;
    if (!FAutomation->Start(&reason)) {
        std::fprintf(stderr, "lectiora: running without the automation server: %s\n", qPrintable(reason));
        // Dropped after a failed start, so a non-null FAutomation means that the names are served.
        FAutomation.reset();
    }
}

void TProgramSteps::CreateRelativeFontDialog()
{
    // No parent is passed, so the unique_ptr alone owns the dialog and RunMessageLoop has to free
    // it while the QApplication still exists.
    FRelativeFontDialog = std::make_unique<TSchriftDlgRelative>(nullptr, FRelativeFont, 2, 1);
}

// Blocks until the event loop ends, then takes the windows and servers down in a fixed order and
// returns the exit code.
int TProgramSteps::RunMessageLoop()
{
    int result = QApplication::exec();
    // A code from the event loop wins; the command line's code counts when the loop ended with 0.
    // With 0 from the loop and 2 from the command line the result is 2, with 1 from the loop it
    // stays 1. It is read here because the form is destroyed below.
    if (result == 0 && FMainForm)
        result = FMainForm->CommandLineExitCode();
    // Also goes before the form because its hand-off callback points to it; the same holds for the
    // automation server's release callback.
    FServer.reset();  // later starts find no instance from here on
    FAutomation.reset();  // the names go before the objects' editor objects
    FRelativeFontDialog.reset();
    FMainForm.reset();
    TRecentPictures::WriteCurrent();  // the viewers are gone with the main window
    return result;
}

// Once the entry is gone, a later start can no longer find these parameters and open the files
// again.
void TProgramSteps::DeleteRestartParams()
{
    Settings().DeleteKey(QStringLiteral("Update"), QStringLiteral("Params"));
}

// Calls the free function, as InitGlobals does. The main window and both servers are already gone
// if RunMessageLoop has returned.
void TProgramSteps::DoneGlobals()
{
    ::DoneGlobals();
}
