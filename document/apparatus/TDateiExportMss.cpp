// Exporting the text of single witnesses: the main text walked word by
// word, each reading the witness attests handed to the rebuilder, a lacuna
// mark where the witness lists say it is absent.
#include "document/TDatei.h"

#include "core/GeneralProcs.h"
#include "core/files/TempFiles.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/container/TExportFile.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/seams/TDocumentOutput.h"
#include "document/seams/TExportMssChoice.h"
#include "document/sync/TMssListUpdater.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/entries/TVariantManager.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/storage/TFileOps.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr char LacunaMark[] = "[. . .]";
constexpr int32_t TEIDocType = 1;

// An apparatus part as the walk passes its entries: the current entry and
// its first word (-1 before the first entry, INT32_MAX after the last).
class TEntryCursor {
public:
    explicit TEntryCursor(TAppFile& app) : FApp(&app) {}
    TAppFile& App() const { return *FApp; }

    // Moves on to the first entry whose first word is W or later; its tag
    // when it starts at W, else -1. Only that one entry of the part counts
    // for W: several entries at one word are one place of the witness.
    int32_t EntryAt(int32_t W)
    {
        while (FW1 < W)
            Advance();
        return FW1 == W ? FTag : -1;
    }

private:
    // A tag that cannot be read is passed over.
    void Advance()
    {
        const int32_t p = FApp->Search(FTag < 0 ? 0 : FTag + 2, "{W");
        if (p < 0) {
            FW1 = INT32_MAX;
            return;
        }
        FTag = p;
        TAppEintrag E;
        if (FApp->ReadEintrag(p, E, nullptr))
            FW1 = E.W1;
    }

    TAppFile* FApp;       // not owned
    int32_t FTag = -1;    // tag of the current entry
    int32_t FW1 = -1;
};

// Rebuilds the text of one witness into a sink, in the order of calls the
// rebuilder expects: ascending words, the rest of the main text last.
class TWitnessWalk {
public:
    TWitnessWalk(TDatei& D, TVariantManager& VM, const TBlockMs& Ms) : FD(D), FVM(VM), FMs(Ms)
    {
        TDateiFormat& format = *D.Format;
        bool anyCritical = false, anyList = false;
        for (int32_t j = 1; j <= format.nApp(); ++j) {
            anyCritical = anyCritical || format.AppFile(j)->GetCriticus() != 0;
            anyList = anyList || format.AppFile(j)->GetMssListe() != 0;
        }
        // Readings come from the critical parts; only a document without
        // one takes them from the parts that keep no witness list.
        for (int32_t j = 1; j <= format.nApp(); ++j) {
            TAppFile& app = *format.AppFile(j);
            if (anyCritical ? app.GetCriticus() != 0 : app.GetMssListe() == 0)
                FParts.emplace_back(app);
        }
        if (anyList)
            FPresence = std::make_unique<TMssListUpdater>(D);
        TTxtFile& text = *format.TxtFile;
        FTotal = std::max(text.Pos2Wort(text.PosLast() - 6), 1);
    }

    // False when the user stopped it; the rest of the main text is then
    // left unwritten.
    bool Run()
    {
        // Words that a reading has covered are written already: the walk
        // goes on at the first word not yet written.
        bool prevPresent = true;
        for (int32_t i = std::max(0, FNextTextWord); i <= FTotal; i = std::max(i + 1, FNextTextWord)) {
            DateiShell().SetStatusGauge(int32_t(int64_t(i) * 100 / FTotal));
            const bool present = PresentAt(i);
            if (present)
                Present(i, prevPresent);
            else
                Absent(i, prevPresent);
            prevPresent = present;
            if (UserStops())
                return false;
        }
        FVM.TakeText(FNextTextWord, FTotal, false);
        return true;
    }

private:
    bool PresentAt(int32_t W)
    {
        if (!FPresence)
            return true;
        FPresence->Update(W);
        return BlockMsInBlockArray(FPresence->Sum(), FMs);
    }

    // After a gap the separator before the word comes after the lacuna
    // mark; the rebuilder writes each separator once, so a reading at W
    // does not repeat it.
    void Present(int32_t W, bool prevPresent)
    {
        if (!prevPresent && FNextTextWord == W)
            FVM.TakeSpaceBefore(W, false);
        for (TEntryCursor& part : FParts) {
            const int32_t tag = part.EntryAt(W);
            if (tag >= 0 && ApplyEntry(part.App(), tag, W))
                return;
        }
    }

    void Absent(int32_t W, bool prevPresent)
    {
        if (FNextTextWord < W) {
            FVM.TakeText(FNextTextWord, W - 1, false);
            FVM.TakeSpaceBefore(W, false);
        }
        if (prevPresent)
            FVM.AppendText(LacunaMark);
        FNextTextWord = W + 1;
    }

    // The readings of the entry at tag that name the witness: the first
    // that the rebuilder takes, then only additions and prefixes. True
    // when one was taken.
    bool ApplyEntry(TAppFile& app, int32_t tag, int32_t W)
    {
        TVariants readings;
        app.GetVariants(tag, readings, true);
        bool found = false;
        std::vector<TBlockMs> mss;
        for (size_t j = 0; j < readings.size(); ++j) {
            const TVariant& v = readings[j];
            int32_t b1 = 0, b2 = 0, n = 0, k1 = -1, k2 = -1;
            // A block is only known to end where something else follows,
            // so the search may look past M2.
            if (!app.GetMssBlock(v.M1, b1, b2, mss, n) || !FindBlockMsInBlockArray(mss, FMs, k1, k2))
                continue;
            if (found && !AddsToLemma(app, v))
                continue;
            // The rebuilder takes the reading's last position; T2 is after it.
            if (FVM.GetVariant(app, W, FNextTextWord, tag, v.T1, v.T2 - 1, k1, k2, j > 0))
                found = true;
        }
        return found;
    }

    // The reading holds the addition or the prefix keyword of the format.
    bool AddsToLemma(TAppFile& app, const TVariant& v)
    {
        if (v.T2 <= v.T1)
            return false;
        const QByteArray plain = app.GetPlainString(v.T1, v.T2 - 1, 0, FD.InterpunktPlus(), FD.InterpunktMinus());
        const TFormatAppComm& keywords = FD.Format->AppComm;
        for (const QString& keyword : {keywords.add, keywords.praem})
            if (!keyword.isEmpty() && plain.contains(keyword.toUtf8()))
                return true;
        return false;
    }

    bool UserStops()
    {
        return FEscape.Pressed() &&
               ResMessageBox(285, 284, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
    }

    TDatei& FD;
    TVariantManager& FVM;
    TBlockMs FMs;
    std::vector<TEntryCursor> FParts;             // where readings are looked for
    std::unique_ptr<TMssListUpdater> FPresence;   // none: no part keeps a witness list
    TEscapePoller FEscape;
    int32_t FTotal = 1;                            // the last word walked
    int32_t FNextTextWord = 0;                     // the first main-text word not yet written
};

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
        OpenExportedFile(FileName);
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
