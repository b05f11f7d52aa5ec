// AutoSave: a copy of a changed document beside it, at an interval, so that
// a crash loses at most a few minutes of work. The copy holds the parts as
// they are in memory and the queue of word changes not yet applied.
#include "document/TDatei.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "core/files/RecoveryFolder.h"
#include "core/files/TempFiles.h"
#include "document/seams/TDateiShell.h"
#include "document/objects/TQRXObjects.h"
#include "document/container/SafeFileExchange.h"
#include "document/container/TQRXMainFileText.h"
#include "document/container/TQRXMainFileZip.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "platform/storage/TFileLock.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

constexpr uint32_t FirstZipVersion = 100100;  // saved versions from here on are zip archives
constexpr int32_t MaxCopyAttempts = 100000;   // names tried before giving up
constexpr int32_t AutoSaveFailedCaption = 105;
constexpr int32_t AutoSaveFailedText = 5378;

const QString& AutoRecoverSection()
{
    static const QString section = QStringLiteral("AutoRecover");
    return section;
}

QByteArray DateiAutoSavePartName(const char* kind, int32_t n)
{
    return QByteArray(kind) + QByteArray::number(n);
}

// Busy cursor and status text for the time of one copy.
class TAutoSaveProgress {
public:
    TAutoSaveProgress()
    {
        BeginBusy();
        DateiShell().SetStatusLine(LoadStr(107));
    }
    ~TAutoSaveProgress()
    {
        DateiShell().SetStatusLine(QString());
        EndBusy();
    }
    TAutoSaveProgress(const TAutoSaveProgress&) = delete;
    TAutoSaveProgress& operator=(const TAutoSaveProgress&) = delete;
};

// The Format part calls the file a copy while it is written; a restored
// copy stays one afterwards.
class TMarkedAsCopy {
public:
    explicit TMarkedAsCopy(bool& flag) : FFlag(flag), FBefore(flag) { FFlag = true; }
    ~TMarkedAsCopy() { FFlag = FBefore; }
    TMarkedAsCopy(const TMarkedAsCopy&) = delete;
    TMarkedAsCopy& operator=(const TMarkedAsCopy&) = delete;

private:
    bool& FFlag;
    bool FBefore;
};

// The user's state folder, readable by the user alone.
QString PrivateRecoveryFolder()
{
    const QString folder = RecoveryFolder();
    if (!QDir().mkpath(folder))
        throw EFileError("cannot create the folder for AutoSave copies " + folder.toStdString(), errno);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// A document never saved under a name of its own (untitled, imported) lies
// in the temporary folder, which a restart may empty: a copy beside it
// would go with it, just when it is needed. Its copy goes to the recovery
// folder instead.
QString AutoSaveFolderOf(const TDatei& D)
{
    return D.NeueDatei() ? PrivateRecoveryFolder() : QFileInfo(D.PathName()).absolutePath();
}

// A folder that takes no new file at all (no rights, a read-only medium),
// as opposed to one that is full.
bool RefusesNewFiles(int errorNumber)
{
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

// A first copy takes the bits of a new file; it holds what its document
// holds, so nobody may read it who may not read the document. Later copies
// take the bits of the one they replace.
void KeepCopyAsPrivateAsItsDocument(const QString& copy, const QString& document)
{
    TFileOps& files = TAppContext::Current().Files();
    mode_t documentMode = 0;
    mode_t copyMode = 0;
    if (files.FileMode(document, documentMode) == 0 && files.FileMode(copy, copyMode) == 0)
        files.Chmod(copy, copyMode & documentMode & 07777);
}

}  // namespace

void TDatei::AutoSave()
{
    if (!AutoSaveDue())
        return;
    QString temp;
    try {
        if (AutoSaveFile.isEmpty())
            AutoSaveFile = NewAutoSaveName(AutoSaveFolderOf(*this));
        const TAutoSaveProgress progress;
        temp = NewAutoSaveTemp();
        WriteAutoSaveCopy(temp);
        // Locked before it takes the copy's name, so that the copy is never
        // without the lock that tells other instances it is in use.
        std::unique_ptr<TFileLock> held = TFileLock::Acquire(temp);
        const bool first = !QFileInfo::exists(AutoSaveFile);
        ExchangeSavedFile(temp, AutoSaveFile, QString());
        temp.clear();
        if (first)
            KeepCopyAsPrivateAsItsDocument(AutoSaveFile, PathName());
        HoldAutoSaveCopy(std::move(held));
        // Unlisted, the copy is never offered at the next start: it counts
        // as made only once it is listed.
        Settings().WriteString(AutoRecoverSection(), AutoSaveFile, IsAutoBackup ? FCopyOf : PathName());
    } catch (const EFileError& e) {
        // The previous copy stays as it was; the next pass tries again,
        // but the user hears of it once until a copy succeeds.
        if (!temp.isEmpty())
            TAppContext::Current().Files().Unlink(temp);
        ReportAutoSaveFailure(FileErrorText(e));
        return;
    } catch (const std::exception& e) {
        if (!temp.isEmpty())
            TAppContext::Current().Files().Unlink(temp);
        ReportAutoSaveFailure(QString::fromUtf8(e.what()));
        return;
    }
    FAutoSaveReported = false;
    SaveTime = TAppContext::Current().Clock().Now();
}

// Where the copy was to go: its file, or before it has a name the folder
// it would have had.
void TDatei::ReportAutoSaveFailure(const QString& reason)
{
    if (FAutoSaveReported)
        return;
    FAutoSaveReported = true;
    const QString where = AutoSaveFile.isEmpty() ? QFileInfo(PathName()).absolutePath() : AutoSaveFile;
    ResFmtMessageBox(AutoSaveFailedText, AutoSaveFailedCaption, {QFileInfo(PathName()).fileName(), where, reason},
                     MsgBox::Ok | MsgBox::IconError);
}

// A restored copy is written again into itself, and only when it is this
// instance's (TakeRestoredCopy): another's is never written over. Equal to
// the interval counts as passed.
bool TDatei::AutoSaveDue()
{
    if ((IsAutoBackup && AutoSaveFile.isEmpty()) || !IsDirty || !MainFile || !Format)
        return false;
    if (!Preferences().AutoRecover)
        return false;
    const int32_t interval = Preferences().AutoRecoverInterval;
    const qint64 elapsedMs = SaveTime.msecsTo(TAppContext::Current().Clock().Now());
    return !SaveTime.isValid() || elapsedMs >= qint64(interval) * 60000;
}

// The temporary file the copy is written to, beside the copy. A copy that
// cannot go beside its document (a read-only folder) goes to the recovery
// folder: a document that cannot be saved where it is needs the copy most.
QString TDatei::NewAutoSaveTemp()
{
    const QString folder = QFileInfo(AutoSaveFile).absolutePath();
    try {
        return NewTempFileNameIn(folder);
    } catch (const EFileError& e) {
        const QString recovery = PrivateRecoveryFolder();
        if (!RefusesNewFiles(e.ErrorNumber()) || QFileInfo(folder) == QFileInfo(recovery))
            throw;
        AutoSaveFile = NewAutoSaveName(recovery);
        return NewTempFileNameIn(recovery);
    }
}

// The settings compare value names without regard to letter case, the
// file system does not: a name whose value exists is taken as well, so two
// documents whose paths differ only in case never share a copy's listing.
QString TDatei::NewAutoSaveName(const QString& folder) const
{
    const QString path = PathName();
    const QFileInfo info(path);
    const QString stem = folder + u'/' + info.completeBaseName() + LoadStr(104);
    for (int32_t n = 0; n < MaxCopyAttempts; ++n) {
        const QString name = stem + (n == 0 ? QString() : QStringLiteral(" [%1]").arg(n)) + QStringLiteral(".qrx");
        if (!QFileInfo::exists(name) && !Settings().SectionValueExists(AutoRecoverSection(), name))
            return name;
    }
    throw EFileError("no free name for the AutoSave copy of " + path.toStdString(), EEXIST);
}

// Nothing is cleaned up and no queued change applied: the copy shows the
// document exactly as it is in memory. A part that cannot be written fails
// the whole copy, so no copy without "IsAutoSaved" or without its pending
// changes ever stands.
void TDatei::WriteAutoSaveCopy(const QString& temp)
{
    std::unique_ptr<TQRXMainFile> C;
    if (Format->SavedVersion() < FirstZipVersion)
        C = TQRXMainFileText::CreatePhysical(temp, false);
    else {
        // The archive is created anew; an empty file is no archive.
        TAppContext::Current().Files().Unlink(temp);
        C = TQRXMainFileZip::CreatePhysical(temp, false);
    }
    C->Rewrite();
    {
        const TMarkedAsCopy marked(IsAutoBackup);
        C->StartDocument(QString());
        Format->WriteToMainFile(*C, 7, Beschreibung);
    }
    Format->WriteFonts(*C);
    Format->WriteSigla(*C);
    WritePendingChanges(*C);
    C->WritePart("Text", TMarkedUpPart{*Format->TxtFile, {}});
    C->WritePart("HeaderFooter", TMarkedUpPart{*Format->HdlFile(), {}});
    for (int32_t n = 1; n <= Format->nNot(); ++n)
        C->WritePart(DateiAutoSavePartName("Notes", n), TMarkedUpPart{*Format->NotFile(n), {}});
    for (int32_t n = 1; n <= Format->nApp(); ++n)
        C->WritePart(DateiAutoSavePartName("Apparatus", n), TMarkedUpPart{*Format->AppFile(n), {}});
    if (FObjects)
        FObjects->Save(*C, true);  // a copy: the list stays as it is
    // The reason goes into the one AutoSave message, not a box of its own
    // at every pass.
    if (const QString failure = C->SaveFailure(); !failure.isEmpty())
        throw EQrxError(failure.toStdString());
    C->Close();
}

// The lock goes with the file it was taken on: a restored copy is the
// document's own file, whose lock the document holds.
void TDatei::HoldAutoSaveCopy(std::unique_ptr<TFileLock> lock)
{
    if (IsAutoBackup && AutoSaveFile == PathName())
        FLock = std::move(lock);
    else
        FAutoSaveLock = std::move(lock);
}

// A copy shown again goes on being copied, into the same file, listed for
// the document it belongs to, so that a second crash loses no more than
// the first. One that another instance holds (opened without the lock) is
// not this one's to write.
void TDatei::TakeRestoredCopy()
{
    FCopyOf = Settings().ReadString(AutoRecoverSection(), PathName(), QString());
    if (!FReadOnly)
        AutoSaveFile = PathName();
}

// A copy of a document that never had a name of its own lies in the
// recovery folder, and the file it belonged to was the untitled file of a
// run that has gone, in a temporary folder: only its name is proposed, in
// the folder a new document's Save As starts in.
QString TDatei::ProposedNameOfCopy() const
{
    const QString origin =
        FCopyOf.isEmpty() ? Settings().ReadString(AutoRecoverSection(), PathName(), QString()) : FCopyOf;
    if (QFileInfo(PathName()).absolutePath() == QFileInfo(RecoveryFolder()).absoluteFilePath())
        return QFileInfo(origin).fileName();
    return origin;
}
