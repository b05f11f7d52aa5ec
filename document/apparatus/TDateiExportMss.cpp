// Exporting the text of single witnesses: the main text walked word by
// word, each reading the witness attests handed to the rebuilder, a lacuna
// mark where the witness lists say it is absent.
#include "document/TDatei.h"

#include "document/apparatus/TWitnessWalk.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/TempFiles.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/container/TExportFile.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TDocumentOutput.h"
#include "document/seams/TExportMssChoice.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TVariantManager.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileOps.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <memory>

namespace {

constexpr int32_t TEIDocType = 1;

TVariantManager::TFileKind SinkKind(int32_t FileFilter)
{
    switch (FileFilter) {
    case TExportMssChoice::Document:
    case TExportMssChoice::TEI:
        return TVariantManager::TFileKind::Document;
    case TExportMssChoice::UnicodeText:
        return TVariantManager::TFileKind::UnicodeText;
    default:
        return TVariantManager::TFileKind::AnsiText;
    }
}

// Busy cursor and status gauge for the run of one export, whatever ends it.
class TExportRun {
public:
    TExportRun() { BeginBusy(); }
    ~TExportRun()
    {
        EndBusy();
        DateiShell().SetStatusGauge(0);
    }
    TExportRun(const TExportRun&) = delete;
    TExportRun& operator=(const TExportRun&) = delete;
};

// Writes the witness into a new file at target. A sink that is not
// completed leaves no file, so a stopped or failed run leaves nothing.
bool WriteWitness(TDatei& D, int32_t FileFilter, const QString& target, const TBlockMs& Ms)
{
    TExportRun run;
    std::unique_ptr<TVariantManager> sink = TVariantManager::CreateFile(D, target, SinkKind(FileFilter));
    if (!TWitnessWalk(D, *sink, Ms).Run())
        return false;
    sink->Complete();
    return true;
}

// The document at temp, loaded without windows for the TEI exporter and
// released again; the exporter reports its own failures.
bool ExportDocumentAsTEI(TDatei& D, const QString& temp, const QString& FileName)
{
    TDatei* written = Dateien().Get(temp, false, &D);
    bool ok = false;
    try {
        ok = DocumentOutput().ExportTEIFile(*written, FileName, TEIDocType);
    } catch (...) {
        Dateien().Release(written, &D);
        throw;
    }
    Dateien().Release(written, &D);
    return ok;
}

// A witness written as a document of the program's own opens here: the
// desktop has no other program for it.
void OpenExportedWitness(int32_t FileFilter, const QString& FileName)
{
    if (FileFilter != TExportMssChoice::Document)
        OpenExportedFile(FileName);
    else if (Preferences().OpenExportedFile)
        Dateien().Get(FileName, true, nullptr);
}

}  // namespace

void TDatei::M_ExportMss()
{
    std::vector<TExportMssChoice> choices;
    if (!DocumentDialogs().ExecuteExportMssDlg(*this, choices))
        return;
    try {
        for (const TExportMssChoice& choice : choices)
            if (!ExportMss(choice.FileFilter, choice.FileName, choice.Ms))
                return;
    } catch (const ESilentAbort&) {
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(LoadStr(22) + QStringLiteral("\n\n") + FileErrorText(e), LoadStr(19),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

// A stopped export writes no rest of the text and completes nothing: its
// file would look like the whole witness. Only a finished file is opened.
bool TDatei::ExportMss(int32_t FileFilter, const QString& FileName, const TBlockMs& Ms)
{
    RefuseTakenTarget(FileName);
    UpdateWordChanges();
    if (FileFilter != TExportMssChoice::TEI) {
        if (!WriteWitness(*this, FileFilter, FileName, Ms))
            return false;
        OpenExportedWitness(FileFilter, FileName);
        return true;
    }
    // The temporary document of a TEI export goes whatever happens.
    const TTempFile temp(NewTempFileName());
    if (!WriteWitness(*this, FileFilter, temp.Path(), Ms))
        return false;
    if (ExportDocumentAsTEI(*this, temp.Path(), FileName))
        OpenExportedFile(FileName);
    return true;
}
