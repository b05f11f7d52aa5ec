#include "document/container/TQRXMainFileZip.h"

#include "core/files/FileCompression.h"
#include "core/files/TempFiles.h"
#include "document/container/TZipArchive.h"
#include "document/text/store/TFile.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <utility>

namespace {

constexpr char ObjectEntry[] = "BIN";

TFileOps& QRXMainFileZipFiles()
{
    return TAppContext::Current().Files();
}

void QRXMainFileZipRemoveFile(const QString& path)
{
    if (!path.isEmpty())
        QRXMainFileZipFiles().Unlink(path);
}

// Refuses, before a byte is written, an entry that states more than the
// disk can take; the inflate limits bound what a lying entry can add.
void CheckFreeSpace(const QString& folder, int64_t bytes)
{
    struct statvfs info;
    if (bytes <= 0 || statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return;
    if (uint64_t(bytes) > uint64_t(info.f_bavail) * info.f_frsize)
        throw EFileError("not enough free space for a zip entry in " + folder.toStdString(), ENOSPC);
}

// Writes what the sink gets into a store; a failed write raises EFileError.
TByteSink StoreSink(TFile& store)
{
    return [&store](const uint8_t* bytes, size_t count) {
        const int32_t result = store.Append(reinterpret_cast<const char*>(bytes), int32_t(count));
        if (result < 0)
            throw EFileError("cannot write a zip entry into its store", -result);
    };
}

// All entries of one archive together may give as much as one stream, or
// more for an archive large enough to hold it: pictures barely pack. So a
// small file cannot fill the disk through many entries either.
constexpr int64_t ArchiveRatio = 8;

int64_t ArchiveBudget(const QString& path)
{
    return std::max<int64_t>(InflateLimits::MaxOutputBytes, int64_t(QFileInfo(path).size()) * ArchiveRatio);
}

bool HasFraming(TFile& store)
{
    const int32_t length = store.PosLast();
    return length >= PartFraming::LeadBytes + PartFraming::TrailBytes
        && store.GetAnsiString(0, 0) == PartFraming::Lead
        && store.GetAnsiString(length - PartFraming::TrailBytes, length - 1) == PartFraming::Trail;
}

}  // namespace

TQRXMainFileZip::TQRXMainFileZip(std::unique_ptr<TZipArchive> archive, const QString& path, bool readOnly)
    : MF(std::move(archive)), FPathName(path), FReadOnly(readOnly)
{
}

std::unique_ptr<TQRXMainFileZip> TQRXMainFileZip::CreatePhysical(const QString& ZipFileName, bool AReadOnly)
{
    using TMode = TZipArchive::TMode;
    TMode mode = TMode::ReadWrite;
    if (!QFileInfo::exists(ZipFileName))
        mode = TMode::Create;
    else if (AReadOnly && TZipArchive::IsSound(ZipFileName))
        mode = TMode::Read;
    QString error;
    std::unique_ptr<TZipArchive> archive = TZipArchive::Open(ZipFileName, mode, error);
    if (!archive)
        throw ESilentAbort();
    return std::unique_ptr<TQRXMainFileZip>(new TQRXMainFileZip(std::move(archive), ZipFileName, mode == TMode::Read));
}

// Freeing the container completes the file, as AutoSave expects.
TQRXMainFileZip::~TQRXMainFileZip()
{
    Commit();
}

// ---- the archive ----

TZipArchive& TQRXMainFileZip::Archive()
{
    if (!MF) {
        using TMode = TZipArchive::TMode;
        const TMode mode = FReadOnly ? TMode::Read : QFileInfo::exists(FPathName) ? TMode::ReadWrite : TMode::Create;
        QString error;
        MF = TZipArchive::Open(FPathName, mode, error);
        if (!MF)
            throw EDamagedData("cannot open the archive " + FPathName.toStdString() + ": " + error.toStdString());
    }
    return *MF;
}

bool TQRXMainFileZip::Commit()
{
    QString error;
    const bool done = !MF || MF->Commit(error);
    MF.reset();
    if (!done)
        NoteFailure(error);
    for (const QString& staged : FStaged)
        QRXMainFileZipRemoveFile(staged);
    FStaged.clear();
    return done;
}

// Changes not yet written are dropped: the file is going.
void TQRXMainFileZip::DropArchive()
{
    MF.reset();
    for (const QString& staged : FStaged)
        QRXMainFileZipRemoveFile(staged);
    FStaged.clear();
}

void TQRXMainFileZip::NoteFailure(const QString& text)
{
    if (FWriteError.isEmpty())
        FWriteError = text.isEmpty() ? QStringLiteral("write error") : text;
}

QByteArray TQRXMainFileZip::EntryName(const QByteArray& C) const
{
    if (FInternalPath.isEmpty())
        return C;
    QByteArray prefix = FInternalPath.toUtf8().replace('\\', '/');
    if (!prefix.endsWith('/'))
        prefix += '/';
    return prefix + C;
}

// Archives written elsewhere may use "\" between the internal path and the
// part name.
int64_t TQRXMainFileZip::Locate(const QByteArray& entry)
{
    const int64_t index = Archive().Locate(entry);
    if (index >= 0 || !entry.contains('/'))
        return index;
    return Archive().Locate(QByteArray(entry).replace('/', '\\'));
}

bool TQRXMainFileZip::HasDocumentEntries()
{
    return Locate("Text") >= 0 && Locate("Sigla") >= 0 && Locate("Description") >= 0;
}

// ---- file handling ----

bool TQRXMainFileZip::NewFile(const QString& Name)
{
    Commit();
    FWriteError.clear();
    QRXMainFileZipRemoveFile(Name);
    FPathName = Name;
    FReadOnly = false;
    QString error;
    MF = TZipArchive::Open(Name, TZipArchive::TMode::Create, error);
    return MF != nullptr;
}

void TQRXMainFileZip::Delete()
{
    DropArchive();
    QRXMainFileZipRemoveFile(FPathName);
}

void TQRXMainFileZip::Rewrite()
{
    Delete();
    FWriteError.clear();
    FReadOnly = false;
    QFile file(FPathName);
    if (!file.open(QIODevice::WriteOnly) || file.write(TZipArchive::EmptyArchive) != TZipArchive::EmptyArchive.size()
        || !file.flush())
        NoteFailure(file.errorString());
    file.close();
    QString error;
    MF = TZipArchive::Open(FPathName, TZipArchive::TMode::Create, error);
    if (!MF)
        NoteFailure(error);
}

void TQRXMainFileZip::Close()
{
    Commit();
}

bool TQRXMainFileZip::Rename(const QString& Name)
{
    if (!Commit())
        return false;
    QRXMainFileZipRemoveFile(Name);
    if (QRXMainFileZipFiles().Rename(FPathName, Name) != 0)
        return false;
    FPathName = Name;
    return true;
}

QString TQRXMainFileZip::SaveFailure()
{
    Commit();
    return FWriteError;
}

// ---- writing ----

void TQRXMainFileZip::WritePart(const QByteArray& C, const QByteArray& S)
{
    try {
        if (!Archive().AddBytes(EntryName(C), S))
            NoteFailure(Archive().ErrorText());
    } catch (const EQrxError& e) {
        NoteFailure(QString::fromLocal8Bit(e.what()));
    }
}

QString TQRXMainFileZip::NewStagingFile()
{
    const QString staged = NewTempFileName();
    FStaged.push_back(staged);
    return staged;
}

void TQRXMainFileZip::AddStaged(const QByteArray& entry, const QString& staged)
{
    if (!Archive().AddFile(entry, staged))
        NoteFailure(Archive().ErrorText());
}

void TQRXMainFileZip::WritePart(const QByteArray& C, TFile& Fl)
{
    try {
        const QString staged = NewStagingFile();
        if (!Fl.ExportBin(staged, 0, Fl.PosLast()))
            NoteFailure(FileErrorText(EFileError("cannot copy part " + C.toStdString(), errno)));
        else
            AddStaged(EntryName(C), staged);
    } catch (const EQrxError& e) {
        NoteFailure(QString::fromLocal8Bit(e.what()));
    }
}

void TQRXMainFileZip::WritePart(const QByteArray& C, const TMarkedUpPart& Fl)
{
    WritePart(C, Fl.Store);
}

void TQRXMainFileZip::WriteBinary(const QString& F)
{
    TFileOps& files = QRXMainFileZipFiles();
    int source = -1, target = -1;
    try {
        const QString staged = NewStagingFile();
        source = ResetUntyped(F);
        target = RewriteUntyped(staged);
        AppendFileRange(target, source, 0, files.FileSize(source));
        const int closed = files.Close(std::exchange(target, -1));
        if (closed != 0)
            throw EFileError("cannot write the object data", errno);
        AddStaged(ObjectEntry, staged);
    } catch (const EQrxError& e) {
        NoteFailure(QString::fromLocal8Bit(e.what()));
    }
    if (source >= 0)
        files.Close(source);
    if (target >= 0)
        files.Close(target);
}

// ---- reading ----

// Every entry read counts against the archive's budget, checked against
// the stated size before and the bytes as they come.
void TQRXMainFileZip::Extract(int64_t index, const TByteSink& sink)
{
    if (FBudget < 0)
        FBudget = ArchiveBudget(FPathName);
    const int64_t stated = Archive().EntrySize(index);
    if (stated > FBudget - FInflated)
        throw EDamagedData("the entries of " + FPathName.toStdString() + " inflate beyond the limit");
    Archive().Extract(index, [this, &sink](const uint8_t* bytes, size_t count) {
        FInflated += int64_t(count);
        if (FInflated > FBudget)
            throw EDamagedData("the entries of " + FPathName.toStdString() + " inflate beyond the limit");
        sink(bytes, count);
    });
}

// The stated size is checked before a byte is inflated; the archive checks
// that the entry gives no more than it states.
QByteArray TQRXMainFileZip::ReadPart(const QByteArray& C)
{
    const int64_t index = Locate(EntryName(C));
    if (index < 0)
        return QByteArray();
    CheckTextPartSize(C, Archive().EntrySize(index));
    QByteArray bytes;
    Extract(index, [&bytes, &C](const uint8_t* data, size_t count) {
        CheckTextPartSize(C, bytes.size() + qsizetype(count));
        bytes.append(reinterpret_cast<const char*>(data), qsizetype(count));
    });
    return bytes;
}

// A damaged entry leaves F empty and sets Err. The entry holds the part's
// framing already, so a marked-up part without it is damaged too; and no
// version upgrade runs, as every zip container is newer than the formats
// that need one.
bool TQRXMainFileZip::ReadInto(const QByteArray& C, TFile& F, bool& Err, bool framed)
{
    F.Close();
    const int64_t index = Locate(EntryName(C));
    if (index < 0)
        return false;
    if (!F.Virt())
        CheckFreeSpace(QFileInfo(F.PathName()).absolutePath(), Archive().EntrySize(index));
    F.Rewrite();
    try {
        Extract(index, StoreSink(F));
    } catch (const EDamagedData&) {
        F.Rewrite();
        Err = true;
        return false;
    }
    if (framed && !HasFraming(F)) {
        F.Rewrite();
        Err = true;
        return false;
    }
    return true;
}

bool TQRXMainFileZip::ReadPart(const QByteArray& C, TFile& F, bool, bool& Err)
{
    return ReadInto(C, F, Err, false);
}

bool TQRXMainFileZip::ReadPart(const QByteArray& C, const TMarkedUpPart& F, bool, bool& Err)
{
    return ReadInto(C, F.Store, Err, true);
}

std::unique_ptr<TFile> TQRXMainFileZip::ReadPart(const QByteArray& C, bool& Err)
{
    std::unique_ptr<TFile> F = TFile::CreatePhysical();
    try {
        ReadInto(C, *F, Err, false);
    } catch (...) {
        F->Delete();
        throw;
    }
    return F;
}

void TQRXMainFileZip::GetBinary(QString& F)
{
    F = NewTempFileName();
    const int64_t index = Locate(ObjectEntry);
    if (index < 0) {
        QRXMainFileZipRemoveFile(F);  // named, not made: there is no object data
        return;
    }
    try {
        CheckFreeSpace(QFileInfo(F).absolutePath(), Archive().EntrySize(index));
        std::unique_ptr<TFile> target = TFile::CreatePhysical(F);
        Extract(index, StoreSink(*target));
        if (!target->FlushFile())
            throw EFileError("cannot write the object data", errno ? errno : EIO);
    } catch (...) {
        QRXMainFileZipRemoveFile(F);
        F.clear();
        throw;
    }
}
