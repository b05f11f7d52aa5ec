#include "app/menuhandlers/FileMenuHandlers.h"

#include "app/mainwindow/TMainForm.h"
#include "app/menuhandlers/MenuCommandRunner.h"
#include "app/menuhandlers/TMenuDocumentRoutines.h"
#include "app/menuhandlers/TMenuWindows.h"
#include "document/seams/TDateiShell.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QFileInfo>

namespace {

constexpr int32_t ImportTitle = 16;
constexpr int32_t ImportHelpContext = 202;
constexpr int32_t NoPrinterText = 103;
constexpr int32_t PrintingErrorCaption = 102;

struct TFileMenuHandlersDocumentItem {
    const char* name;
    TDocumentRoutine routine;
};

// Items that run one routine of the active document.
const TFileMenuHandlersDocumentItem FileMenuHandlersActiveDocumentItems[] = {
    {"FileOpenAssociated", &TMenuDocumentRoutines::M_OpenCombFiles},
    {"FileImportNotes", &TMenuDocumentRoutines::M_ImportApparatusFromFile},
    {"FileSaveAsTemplate", &TMenuDocumentRoutines::M_SaveAsTemplate},
    {"FileExportTei", &TMenuDocumentRoutines::M_ExportTEI},
    {"FileExportRTF", &TMenuDocumentRoutines::M_ExportRTF},
    {"FileExportHTML", &TMenuDocumentRoutines::M_ExportHTML},
    {"MIExpPlainText", &TMenuDocumentRoutines::M_ExportPlainText},
    {"FileExportManuscript", &TMenuDocumentRoutines::M_ExportMss},
    {"FileExportPhylip", &TMenuDocumentRoutines::M_ExportPhylip},
    {"FileExportSalemans", &TMenuDocumentRoutines::M_ExportSalemans},
};

}  // namespace

TOpenDialogRequest TFileMenuCommands::ImportRequest()
{
    TOpenDialogRequest R;
    R.Filter = QStringLiteral(
        "Readable Files|*.qrx;*.txt;*.rtf;*.doc;*.docx;*.cfg;*.xml;*sgml|Lectiora (*.qrx)|*.qrx|XML (*.xml)|*.xml|"
        "Text  (*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf|Microsoft Word (*.docx; *.doc)|*.doc;*.docx|"
        "VRNA Configuration (*.cfg)|*.cfg|Any File|*.*");
    R.FilterIndex = 0;
    R.Title = LoadStr(ImportTitle);
    R.HelpContext = ImportHelpContext;
    return R;
}

void TFileMenuCommands::NewFromTemplate()
{
    try {
        MenuRoutines().M_NewFromTemplate();
    } catch (...) {
        TAppContext::Current().UI().Beep();
    }
}

// The file search shares the one find/replace window slot.
void TFileMenuCommands::SearchFiles()
{
    TMenuWindows& windows = MenuWindows();
    if (QWidget* current = FForm.FindReplaceWnd; current != nullptr && !windows.IsFileSearch(current))
        current->close();
    if (QWidget* shown = windows.FileSearch(&FForm))
        FForm.FindReplaceWnd = shown;
}

// Opening failures have been reported by the document list.
void TFileMenuCommands::ImportFile()
{
    const QString chosen = DateiShell().OpenDialog(ImportRequest());
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    try {
        MenuRoutines().Import(chosen);
    } catch (...) {
    }
}

void TFileMenuCommands::Collate()
{
    if (TDatei* D = MenuRoutines().Active())
        RunReporting([&] { MenuWindows().Collate(&FForm, *D); });
}

// The index is built from the pages of the whole group: references must
// be up to date first.
void TFileMenuCommands::Index()
{
    TMenuDocumentRoutines& routines = MenuRoutines();
    TDatei* master = routines.ActiveMaster();
    if (master == nullptr)
        return;
    RunReporting([&] {
        if (routines.AskForDirtyReferences(*master))
            MenuWindows().Index(&FForm, *master);
    });
}

void TFileMenuCommands::PrinterSetup()
{
    if (!MenuWindows().PrinterSetup(&FForm))
        FForm.ResMessageBox(NoPrinterText, PrintingErrorCaption, MsgBox::Ok | MsgBox::IconWarning);
}

void TFileMenuCommands::Statistics()
{
    if (TDatei* D = MenuRoutines().Active())
        RunReporting([&] { MenuWindows().Statistics(&FForm, *D); });
}

void WireFileMenuHandlers(TMainForm& form)
{
    auto commands = std::make_shared<TFileMenuCommands>(form);
    OnMenuItem(form, "FileNewFromTemplate", [commands] { commands->NewFromTemplate(); });
    OnMenuItem(form, "FileSearchFiles", [commands] { commands->SearchFiles(); });
    OnMenuItem(form, "FileImportFile", [commands] { commands->ImportFile(); });
    OnMenuItem(form, "MIFileCollate", [commands] { commands->Collate(); });
    OnMenuItem(form, "FileIndex", [commands] { commands->Index(); });
    OnMenuItem(form, "FilePrinterSetup", [commands] { commands->PrinterSetup(); });
    OnMenuItem(form, "FileStatistics", [commands] { commands->Statistics(); });
    for (const TFileMenuHandlersDocumentItem& item : FileMenuHandlersActiveDocumentItems)
        OnMenuItem(form, item.name, [routine = item.routine] { OnActiveDocument(routine); });
}
