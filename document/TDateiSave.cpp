// Saving a document: the Save command with its questions, Save As, the
// save worker and the writer of document fragments.
#include "document/TDatei.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "core/files/TempFiles.h"
#include "core/tables/VersionText.h"
#include "document/container/SafeFileExchange.h"
#include "document/container/SaveLeftovers.h"
#include "document/container/TExportFile.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/undo/TDocUndos.h"
#include "document/container/TQRXMainFileText.h"
#include "document/objects/TQRXObjects.h"
#include "document/TRecentFiles.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

QByteArray DateiSavePartName(const char* kind, int32_t n)
{
    return QByteArray(kind) + QByteArray::number(n);
}

// Busy cursor, status text and gauge of a save, reset in every case.
class TSaveProgress {
public:
    explicit TSaveProgress(int32_t total) : FTotal(std::max(total, 1))
    {
        DateiShell().SetStatusGauge(1);
        BeginBusy();
        DateiShell().SetStatusLine(LoadStr(31));
    }
    ~TSaveProgress()
    {
        DateiShell().SetStatusLine(QString());
        DateiShell().SetStatusGauge(0);
        EndBusy();
    }
    void Step() { DateiShell().SetStatusGauge(++FDone * 100 / FTotal); }

private:
    int32_t FTotal;
    int32_t FDone = 0;
};

// The areas open at pos, as the raw text of their openings, outermost
// first; reading stops at pos.
std::vector<QByteArray> OpenAreasAt(TFile& text, int32_t pos)
{
    std::vector<QByteArray> open;
    TMarkupWalker walker(text);
    for (int32_t p = 1; p < pos && p < text.PosLast();) {
        const uint8_t byte = text.GetChar(p);
        if (byte == '{') {
            const int32_t end = ParamsEnd(text, p + 1);
            if (end >= 0 && end < pos) {
                open.push_back(text.GetAnsiString(p, end));
                p = end + 1;
                continue;
            }
        } else if (walker.IsClosingAt(p) && !open.empty()) {
            open.pop_back();
            p += 3;
            continue;
        }
        ++p;
    }
    return open;
}

QByteArray Openings(const std::vector<QByteArray>& open)
{
    QByteArray bytes;
    for (const QByteArray& opening : open)
        bytes += opening;
    return bytes;
}

QByteArray Closings(const std::vector<QByteArray>& open)
{
    QByteArray bytes;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        bytes += "\\" + it->mid(1, 1) + "}";
    return bytes;
}

// Bytes A..B-1 of F as a part that stands alone: the areas open at A are
// opened before it and those open at B closed after it. Adds the ids of the
// objects placed in the range.
void WriteRange(TQRXMainFileText& C, const QByteArray& name, TDCFile& F, int32_t A, int32_t B,
                std::vector<int32_t>& ids)
{
    C.WritePart(name, F, A, B - 1, Openings(OpenAreasAt(F, A)), Closings(OpenAreasAt(F, B)));
    for (int32_t p = F.Search(A, "{L"); p >= 0 && p < B; p = F.Search(p + 2, "{L")) {
        TQRXObjRef ref;
        if (GetObjRef(F, p + 1, nullptr, ref))
            ids.push_back(ref.ID);
    }
}

// The first entry of part whose first word is at least W, from position
// from on; -1 when none.
int32_t EntryFrom(TDCFile& part, int32_t from, int32_t W, TAppEintrag& entry)
{
    for (int32_t p = part.Search(from, "{W"); p >= 0; p = part.Search(p + 2, "{W"))
        if (part.ReadEintrag(p, entry, nullptr) && entry.W1 >= W)
            return p;
    return -1;
}

}  // namespace

// ---- the Save command ----

bool TDatei::M_Save()
{
    KeepTemporaryApparatus();
    bool ToSaveAs = FNeueDatei || IsBackupFile() || IsReadOnly() || FCutShort;
    AskVersion(ToSaveAs);
    if (ToSaveAs)
        return M_SaveAs(QString(), true);
    if (!IsDirty)
        return false;
    switch (CheckFileOnDisk()) {
    case TDiskFileStep::Write: break;
    case TDiskFileStep::SaveElsewhere: return M_SaveAs(QString(), true);
    case TDiskFileStep::Cancel: return false;
    }
    return SaveToFile(true) || M_SaveAs(QString(), true);
}

// ---- the file on disk ----

// Another program may have renamed its own version over the document's
// file, or written into it, since the document read or last wrote it:
// replacing that version is the user's choice. A missing file loses
// nothing; a file of the same bytes neither.
TDatei::TDiskFileStep TDatei::CheckFileOnDisk()
{
    const QString file = WrittenFileOf(PathName());
    if (!HoldFileOnDisk(file)) {
        if (!TAppContext::Current().UI().CanAsk())
            throw TakenTargetError(PathName());
        TAppContext::Current().UI().MessageBox(QString::fromStdString(TakenTargetError(PathName()).what()) +
                                                   QStringLiteral("\n\nSave the document under another name."),
                                               LoadStr(19), MsgBox::Ok | MsgBox::IconWarning);
        return TDiskFileStep::SaveElsewhere;
    }
    const TFileStamp now = TFileStamp::Of(file);
    if (now.IsEmpty() || FStamp.IsEmpty() || now.HasSameBytes(FStamp))
        return TDiskFileStep::Write;
    return AskAboutChangedFile();
}

// The lock stays on the file it was taken on: once another program has
// renamed its file over the name, the lock covers nothing there, and a
// second instance may hold the new file. The document holds that file
// from now on, or, when another has it, is read-only: it is not the only
// writer any more.
bool TDatei::HoldFileOnDisk(const QString& file)
{
    if (!QFileInfo(file).isFile() || (FLock && FLock->Covers(file)))
        return true;
    FLock = TFileLock::Acquire(file);
    FReadOnly = FLock == nullptr;
    return !FReadOnly;
}

TDatei::TDiskFileStep TDatei::AskAboutChangedFile()
{
    const QString name = QDir::toNativeSeparators(PathName());
    if (!TAppContext::Current().UI().CanAsk())
        throw EQrxError(name.toStdString() +
                        " was changed by another program since this document was opened or last saved; it was not replaced");
    const int32_t answer = TAppContext::Current().UI().MessageBox(
        QStringLiteral("%1 was changed by another program since this document was opened or last saved.\n\n"
                       "Yes replaces that version with this document; No saves this document under another name; "
                       "Cancel saves nothing.")
            .arg(name),
        QStringLiteral("File Changed on Disk"), MsgBox::YesNoCancel | MsgBox::IconWarning | MsgBox::DefButton3);
    if (answer == MsgBox::IdYes)
        return TDiskFileStep::Write;
    return answer == MsgBox::IdNo ? TDiskFileStep::SaveElsewhere : TDiskFileStep::Cancel;
}

// Settles the version to write; ToSaveAs is set when the user declines to
// overwrite a file of an old major version.
void TDatei::AskVersion(bool& ToSaveAs)
{
    uint32_t& version = Format->Version;
    const QStringList texts{VersionToStr(int32_t(version)), VersionToStr(int32_t(CurrentVersion))};
    if (!ToSaveAs && IsDirty && version < OldVersionLimit) {
        if (ResFmtMessageBox(418, 417, texts, MsgBox::YesNo | MsgBox::IconWarning) != MsgBox::IdYes)
            ToSaveAs = true;
    }
    if (FNeueDatei || (!ToSaveAs && version < OldVersionLimit))
        version = CurrentVersion;
    if (Format->SavedVersion() > version)
        version = Format->SavedVersion();
    if (version < CurrentVersion && version / 10000 == CurrentVersion / 10000) {
        version = CurrentVersion;
    } else if (!ToSaveAs && IsDirty && Format->SavedVersion() == 0 && version >= OldVersionLimit &&
               version / 10000 < CurrentVersion / 10000) {
        if (ResFmtMessageBox(442, 417, texts, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdNo)
            Format->SetSavedVersion(version);
        else
            version = CurrentVersion;
    }
}

// The run of trailing apparatus parts marked temporary loses its mark;
// asked, the user keeps them as ordinary parts or drops them.
void TDatei::KeepTemporaryApparatus()
{
    const int32_t nApp = Format->nApp();
    int32_t first = nApp + 1;
    while (first > 1 && Format->AppFile(first - 1)->Temporary)
        --first;
    for (int32_t n = first; n <= nApp; ++n)
        Format->AppFile(n)->Temporary = false;
    if (first <= nApp && ResMessageBox(295, 294, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdNo)
        Format->SetNApp(uint16_t(first - 1));
}

QString TDatei::ProposedSaveName()
{
    if (IsAutoBackup)
        return ProposedNameOfCopy();
    if (IsBackupFile()) {
        const QString path = PathName();
        return path.left(path.size() - 3) + QStringLiteral("qrx");
    }
    if (FNeueDatei)
        return QString();
    return PathName();
}

// A file locked by another holder cannot be the target: the user is told
// why, and the dialog asks again. The document's own file is locked by
// itself, unless it was opened read-only because someone else holds it.
bool TDatei::M_SaveAs(const QString& FN, bool AddToRecent)
{
    QString target = FN;
    if (target.isEmpty()) {
        const QString folder = Preferences().Documents;
        for (;;) {
            target = DateiShell().SaveDialog(ProposedSaveName(), folder);
            if (target.isEmpty())
                return false;
            if (!IsTakenSaveTarget(target))
                break;
            TAppContext::Current().UI().MessageBox(QString::fromStdString(TakenTargetError(target).what()), LoadStr(19),
                                                   MsgBox::Ok | MsgBox::IconWarning);
        }
        Preferences().Documents = QFileInfo(target).absolutePath();
    }
    return SaveAs(target, AddToRecent);
}

// The document's own file is locked by the document itself, as long as
// the lock still covers the file at that name.
bool TDatei::IsTakenSaveTarget(const QString& target) const
{
    const bool ownFile = !FReadOnly && TRecentFiles::SamePath(target, PathName()) && FLock &&
                         FLock->Covers(WrittenFileOf(target));
    return !ownFile && IsTakenTarget(target);
}

// The file the document was read from (an untitled file, an AutoSave copy)
// and the copy's entry go only once the new file stands: a failed Save As
// must leave the recovery copy in place. A name given without the dialog
// (batch, automation) meets the same refusal of a taken file, as an error;
// anything else in the way fails later, as the write does.
bool TDatei::SaveAs(const QString& FN, bool AddToRecent)
{
    if (IsTakenSaveTarget(FN))
        throw TakenTargetError(FN);
    const QString oldPath = PathName();
    const bool wasNew = FNeueDatei;
    const bool wasCopy = IsAutoBackup;
    const bool ownedFile = !FReadOnly;  // a file another instance holds stays with it, and so does its listing
    if (!WriteDocumentTo(FN, false, AddToRecent)) {
        ResMessageBox(22, 19, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    if (wasCopy && ownedFile)
        Settings().DeleteKey(QStringLiteral("AutoRecover"), oldPath);
    if (wasNew && ownedFile && !oldPath.isEmpty() && !TRecentFiles::SamePath(oldPath, FN))
        TAppContext::Current().Files().Unlink(oldPath);
    DateiShell().SetTitles(*this);
    return true;
}

bool TDatei::SaveToFile(bool AddToRecent)
{
    return WriteDocumentTo(PathName(), !FNeueDatei, AddToRecent);
}

// The new content only ever lands in a temporary file beside the target
// until the exchange puts it in place whole (SafeFileExchange). A target
// that is a symbolic link is saved into the file it names, so the rename
// does not put a file in the link's place.
bool TDatei::WriteDocumentTo(const QString& target, bool keepBackup, bool AddToRecent)
{
    const QString file = WrittenFileOf(target);
    QString temp;
    std::unique_ptr<TQRXMainFileText> C;
    std::unique_ptr<TFileLock> holding;  // tells other saves this file is no leftover
    try {
        RemoveSaveLeftovers(QFileInfo(file).absolutePath(), file);
        temp = NewTempFileNameIn(QFileInfo(file).absolutePath());
        holding = TFileLock::Acquire(temp);
        C = TQRXMainFileText::CreatePhysical(temp, false);
    } catch (const EQrxError& e) {
        if (!temp.isEmpty())
            TAppContext::Current().Files().Unlink(temp);
        // A missing or unwritable folder says which, as a failed write does.
        if (const auto* fileError = dynamic_cast<const EFileError*>(&e))
            ResFmtMessageBox(245, 244, {FileErrorText(*fileError)}, MsgBox::Ok | MsgBox::IconError);
        else
            ResMessageBox(21, 19, MsgBox::Ok | MsgBox::IconError);
        return false;
    }
    TSaveProgress progress((Format->nNot() + Format->nApp()) * 2 + 4);
    bool saved = false;
    TFileStamp written;
    // Cleared so the Format part does not call the file a copy; a failed
    // save leaves the document the copy it was, to be saved again.
    const bool wasCopy = IsAutoBackup;
    try {
        C->Rewrite();
        IsAutoBackup = false;
        C->StartDocument(QString());
        CleanUpAndWriteParts(*C, [&progress] { progress.Step(); });
        if (C->CheckSaved()) {
            C->Close();
            // Stamped before the exchange: the rename keeps file and bytes,
            // and what another program writes afterwards is not taken for ours.
            written = TFileStamp::Of(temp);
            ExchangeSavedFile(temp, file, keepBackup ? BackupFileName(file) : QString());
            saved = true;
        }
    } catch (const EFileError& e) {
        // Shown before the Save As that M_Save falls back to, so the user
        // learns why the document was not written in place.
        ResFmtMessageBox(245, 244, {FileErrorText(e)}, MsgBox::Ok | MsgBox::IconError);
        saved = false;
    } catch (...) {
        IsAutoBackup = wasCopy;
        C.reset();
        TAppContext::Current().Files().Unlink(temp);
        throw;
    }
    if (!saved) {
        IsAutoBackup = wasCopy;
        C.reset();
        TAppContext::Current().Files().Unlink(temp);
        return false;
    }
    TakeSavedFile(std::move(C), target);
    FStamp = written;
    // Another instance may take the new file first: without the lock the
    // document stays read-only, so that only one of them can save it.
    holding.reset();
    FLock = TFileLock::Acquire(target);
    FReadOnly = FLock == nullptr;
    if (FReadOnly && Auf)
        ReportReadOnly(target);
    FCutShort = false;
    if (Undos && !Preferences().UndoAfterSave)
        Undos->Clear();
    FNeueDatei = false;
    IsDirty = false;
    if (AddToRecent)
        AddToRecentFiles(target);
    DeleteAutoSaveFile();
    SaveTime = TAppContext::Current().Clock().Now();
    return true;
}

// The saved file becomes the document's container, read as an opened
// document's is: a file that can no longer be written (write-protected
// while open) still opens. Should it not open at all (the new file stands
// whole, so the save has succeeded), the document keeps its name through a
// container in memory until it is saved again.
void TDatei::TakeSavedFile(std::unique_ptr<TQRXMainFileText> C, const QString& target)
{
    C.reset();
    try {
        MainFile = TQRXMainFileText::CreatePhysical(target, true);
    } catch (const EQrxError&) {
        MainFile = TQRXMainFileText::CreateVirtual();
        Format->PathName = target;
    }
}

// Saving makes no undo step and keeps both lists: the clean-up and the
// entries brought up to date join the newest step, which one undo then
// takes back with the edit they follow. Where joining would begin a step
// of its own, or change the document under redo steps that expect it as it
// is, the changes are made for the file only and taken back once written.
// Without "Undo after save" the lists go with the save, and the changes
// stay.
void TDatei::CleanUpAndWriteParts(TQRXMainFile& C, const std::function<void()>& step)
{
    const bool keepLists = Undos && Preferences().UndoAfterSave;
    const int32_t joined = Undos && (!keepLists || Undos->R().IsEmpty()) ? Undos->ReopenNewestStep() : 0;
    if (keepLists && joined == 0) {
        CleanUpAndWriteLent(C, step);
        return;
    }
    try {
        CleanUpParts(step);
    } catch (...) {
        CloseJoinedStep(joined);
        throw;
    }
    CloseJoinedStep(joined);
    WriteParts(C, step);
}

void TDatei::CleanUpAndWriteLent(TQRXMainFile& C, const std::function<void()>& step)
{
    const int32_t textChanged = TextChanged;
    const bool lastChangeNotText = LastChangeNotText;
    const bool dirty = IsDirty;
    // The changes go back as they came: the main text unmonitored, so that
    // no word change, bookmark or changed position follows from them.
    const auto takeBack = [&] {
        const PartRefresh::TMonitorWordsOff unmonitored(Format->TxtFile.get());
        Undos->TakeBackLent();
        TextChanged = textChanged;
        LastChangeNotText = lastChangeNotText;
        IsDirty = dirty;
    };
    Undos->LendChanges();
    try {
        CleanUpParts(step);
        WriteParts(C, step);
    } catch (...) {
        takeBack();
        throw;
    }
    takeBack();
}

// Word monitoring is off while the main text is cleaned up, and the
// clean-up does not count as a change of the text.
void TDatei::CleanUpParts(const std::function<void()>& step)
{
    UpdateWordChanges();
    const int32_t flags = CleanUpOnSaving();
    TTxtFile& text = *Format->TxtFile;
    const int32_t textChanged = TextChanged;
    text.SetMonitorWords(false);
    try {
        text.CleanUp(flags);
    } catch (...) {
        text.SetMonitorWords(true);
        throw;
    }
    text.SetMonitorWords(true);
    if (textChanged == -1)
        TextChanged = -1;
    step();
    Format->HdlFile()->CleanUp(flags);
    step();
    for (int32_t n = 1; n <= Format->nNot(); ++n) {
        Format->NotFile(n)->CleanUp(flags);
        step();
    }
    for (int32_t n = 1; n <= Format->nApp(); ++n) {
        Format->AppFile(n)->CleanUp(flags);
        step();
    }
    UpdateWordChanges();
}

// The order of the parts is binding.
void TDatei::WriteParts(TQRXMainFile& C, const std::function<void()>& step)
{
    Format->WriteToMainFile(C, 7, Beschreibung);
    Format->WriteFonts(C);
    Format->WriteSigla(C);
    C.WritePart("Text", TMarkedUpPart{*Format->TxtFile, {}});
    step();
    C.WritePart("HeaderFooter", TMarkedUpPart{*Format->HdlFile(), {}});
    step();
    for (int32_t n = 1; n <= Format->nNot(); ++n) {
        C.WritePart(DateiSavePartName("Notes", n), TMarkedUpPart{*Format->NotFile(n), {}});
        step();
    }
    for (int32_t n = 1; n <= Format->nApp(); ++n) {
        C.WritePart(DateiSavePartName("Apparatus", n), TMarkedUpPart{*Format->AppFile(n), {}});
        step();
    }
    if (FObjects)
        FObjects->Save(C);
}

// ---- document fragments ----

void TDatei::WriteRangeToMainFile(TDCFile& F, int32_t A, int32_t B, int32_t Options, TQRXMainFileText& C)
{
    if (B < A)
        return;
    const bool isMain = &F == Format->TxtFile.get();
    int32_t W1 = 0;
    int32_t W2 = 0;
    if (isMain) {
        W1 = Format->TxtFile->Pos2Wort(A);
        W2 = Format->TxtFile->Pos2Wort(std::max(A, B - 1));
        Format->WordOffset = W1;
    }
    std::vector<int32_t> ids;
    try {
        Format->WriteToMainFile(C, 5, QString());
    } catch (...) {
        Format->WordOffset = 0;
        throw;
    }
    Format->WordOffset = 0;
    Format->WriteFonts(C);
    Format->WriteSigla(C);
    WriteRange(C, "Text", F, A, B, ids);
    if (isMain && (Options & 1) != 0)
        WriteEntriesOfRange(W1, W2, Options, C, ids);
    if (FObjects)
        FObjects->Save(C, ids);
}

// An entry belongs to the range when its first word lies within the
// range's words; the paragraphs of those entries travel, whole.
void TDatei::WriteEntriesOfRange(int32_t W1, int32_t W2, int32_t Options, TQRXMainFileText& C,
                                 std::vector<int32_t>& ids)
{
    std::vector<std::pair<QByteArray, TDCFile*>> parts;
    for (int32_t n = 1; n <= Format->nNot(); ++n)
        parts.emplace_back(DateiSavePartName("Notes", n), Format->NotFile(n));
    for (int32_t n = 1; n <= Format->nApp(); ++n)
        parts.emplace_back(DateiSavePartName("Apparatus", n), Format->AppFile(n));
    for (const auto& [name, part] : parts) {
        TAppEintrag entry;
        const int32_t first = EntryFrom(*part, 1, W1, entry);
        if (first < 0 || entry.W1 > W2) {
            C.WritePart(name, QByteArray("\r\n"));
            continue;
        }
        const int32_t before = part->SearchBack(first, "\r\n");
        const int32_t start = before >= 0 ? before + 2 : 1;
        const int32_t next = EntryFrom(*part, first + 2, W2 + 1, entry);
        const int32_t textEnd = part->PosLast() - PartFraming::TrailBytes;
        int32_t end = textEnd;  // one past the span
        if (next >= 0) {
            const int32_t lineBreak = part->SearchBack(next, "\r\n");
            const int32_t paragraphEnd = part->Search(first, "\r\n");
            end = lineBreak >= start ? lineBreak + 2 : (paragraphEnd >= 0 ? paragraphEnd + 2 : textEnd);
        }
        WriteRange(C, name, *part, start, end, ids);
        if ((Options & 2) != 0)
            part->Insert(start - 1, end, "");
    }
}
