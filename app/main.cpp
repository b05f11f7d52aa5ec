// The program's entry. A normal start (no parameters or file names) shows
// the main window with the files named, or hands them to the instance
// already running. "--check FILE" opens a document without windows, prints
// a summary of its parts and answers through the exit code, "--resave FILE"
// saves it again, "--version" tells what this build does; none of them
// needs a display. The two-character batch switches ("-H", "-O", "-P" ...)
// run through the windowed start: the main window's first show does their
// work and, for every letter but "O", closes again; the exit status tells
// whether every action succeeded.
#include "app/automation/ServiceRegistration.h"
#include "app/startup/DocumentSummary.h"
#include "app/startup/ProgramInfo.h"
#include "app/startup/StartUp.h"
#include "app/startup/TGuardedApplication.h"
#include "app/TProgramSteps.h"
#include "print/TEFLine.h"
#include "app/TQtClipboard.h"
#include "core/files/RecoveryFolder.h"
#include "core/files/TempFiles.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/container/TExportFile.h"
#include "document/container/TQRXMainFile.h"
#include "document/transfer/ImportDetection.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TInstanceMarker.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;

void PrintSummary(TDatei& D)
{
    std::fputs(DocumentSummary(D).toLocal8Bit().constData(), stdout);
}

// The kinds whose readers only the windowed program has; these commands
// open documents and import plain text.
const char* WindowedImportKind(int32_t kind)
{
    switch (kind) {
    case ImportKind::Vrna: return "a VRNA project";
    case ImportKind::Rtf: return "an RTF file";
    case ImportKind::Word: return "a Word document";
    case ImportKind::Tei: return "a TEI file";
    case ImportKind::Mets: return "a METS file";
    default: return nullptr;
    }
}

// Opens a document or imports a plain-text file without windows; null
// when it does not open (the reason has been shown).
TDatei* OpenQuietly(const QString& file, const QString& command)
{
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "%s: the file does not exist\n", qPrintable(file));
        return nullptr;
    }
    if (const char* kind = WindowedImportKind(DetectImportKind(file))) {
        std::fprintf(stderr, "%s: %s, which %s does not import; the program imports it in its window (lectiora %s)\n",
                     qPrintable(file), kind, qPrintable(command), qPrintable(file));
        return nullptr;
    }
    try {
        return Dateien().Import(QFileInfo(file).absoluteFilePath(), false);
    } catch (const ESilentAbort&) {
        return nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), e.what());
        return nullptr;
    }
}

// A document another holder has, or one that cannot be written, is not
// saved under another name behind the user's back: the run says why.
int Resave(const QString& file)
{
    TDatei* D = OpenQuietly(file, QStringLiteral("--resave"));
    if (D == nullptr)
        return ExitFailed;
    if (D->IsReadOnly()) {
        std::fprintf(stderr, "%s\n", TakenTargetError(file).what());
        return ExitFailed;
    }
    D->IsDirty = true;
    try {
        if (!D->M_Save()) {
            std::fprintf(stderr, "%s: not saved\n", qPrintable(file));
            return ExitFailed;
        }
    } catch (const ESilentAbort&) {
        std::fprintf(stderr, "%s: not saved\n", qPrintable(file));
        return ExitFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: not saved: %s\n", qPrintable(file), e.what());
        return ExitFailed;
    }
    PrintSummary(*D);
    return ExitOk;
}

int OpenEach(const QStringList& files)
{
    int result = ExitOk;
    for (const QString& file : files) {
        TDatei* D = OpenQuietly(file, QStringLiteral("--check"));
        if (D == nullptr) {
            result = ExitFailed;
            continue;
        }
        PrintSummary(*D);
    }
    return result;
}

int RunBatchCommand(const QStringList& arguments)
{
    if (arguments.contains(QStringLiteral("--version"))) {
        std::printf("%s\n%s", qPrintable(ProgramVersion()), qPrintable(ProgramCapabilities()));
        return ExitOk;
    }
    const QString first = arguments.first();
    if (arguments.size() != 2 || (first != QLatin1String("--check") && first != QLatin1String("--resave"))) {
        std::fprintf(stderr, "usage: lectiora --check FILE | --resave FILE | --version\n");
        return ExitFailed;
    }
    return first == QLatin1String("--check") ? OpenEach({arguments[1]}) : Resave(arguments[1]);
}

// A hand-off that cannot be delivered must not pass for one: the files
// would be lost without a word.
int RunWindowed(const QStringList& params, TStartKind kind)
{
    try {
        InstallQtClipboard();
        TProgramSteps steps(params, kind);
        const int result = RunStart(steps, kind);
        RenderClipboardAtExit();
        return result;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lectiora: %s\n", e.what());
        return ExitFailed;
    }
}

// Nothing is saved behind the user's back: what was not saved explicitly
// is dropped with the run.
void CloseAllWithoutSaving()
{
    while (Dateien().Count() > 0)
        Dateien().Datei(Dateien().Count() - 1)->CloseWithoutSaving();
}

bool ShowsWindows(TStartKind kind)
{
    return kind == TStartKind::Normal || kind == TStartKind::Automation || kind == TStartKind::Switches;
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[], TStartKind kind)
{
    if (ShowsWindows(kind))
        return std::make_unique<TGuardedApplication>(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The marker lies in the state folder, which every instance of the user
// shares also when their runtime and temporary folders differ.
std::unique_ptr<TInstanceMarker> EnterInstance()
{
    const QString folder = StateFolder();
    QDir().mkpath(folder);
    return TInstanceMarker::Enter(folder, [] { DeleteOldTempFiles(); });
}

void DeleteLeftoversOfGoneInstances(const TInstanceMarker* instance)
{
    TInstanceMarker::RemoveUnusedMarker(GetTempFolder());
    if (instance == nullptr)
        return;
    DeleteLeftoverTempFiles(GetTempFolder());
    for (const QString& folder : instance->LeftOverFolders())
        DeleteLeftoverTempFiles(folder);
}

}  // namespace

int main(int argc, char* argv[])
{
    QStringList params;
    for (int i = 1; i < argc; ++i)
        params.append(QString::fromLocal8Bit(argv[i]));
    const TStartKind kind = ClassifyStart(params);
    if (kind == TStartKind::Registration) {
        QCoreApplication registration(argc, argv);
        return RunRegistration(params, QCoreApplication::applicationFilePath());
    }
    // Relative names mean the folder the user started in, whatever the run
    // does to the current folder later.
    params = MakeParamsAbsolute(params, QDir::currentPath());
    std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv, kind);
    QCoreApplication::setApplicationName(QStringLiteral("Lectiora"));
    TAppContext context;
    // Temporary names are drawn from the random source: unseeded, every run
    // would draw the same ones, for anyone to take first.
    context.Random().Randomize();
    // Files older than a day that a crashed run left in the temporary
    // folder go, unless another instance runs: its stores may be as old.
    // What instances that have gone left, wherever they wrote, goes at
    // once: their names tell whose they are.
    const auto instance = EnterInstance();
    context.SetInstanceMarker(instance.get());
    DeleteLeftoversOfGoneInstances(instance.get());
    // The batch commands read and write documents too: a separator line they
    // did not know would be dropped from the sections they save.
    RegisterPrintExtraFormats();

    int result = ExitOk;
    switch (kind) {
    case TStartKind::Batch: result = RunBatchCommand(application->arguments().mid(1)); break;
    default: result = RunWindowed(params, kind); break;
    }
    CloseAllWithoutSaving();
    context.SetInstanceMarker(nullptr);  // the marker goes before the context
    return result;
}
