#include "core/files/TempFiles.h"

#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/storage/TInstanceMarker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Bounded so a full or unwritable folder ends in an error, not a hang.
constexpr int MaxNameAttempts = 1000;
constexpr int MaxExtAttempts = 100;
constexpr int AppendBlockSize = 2048;
constexpr qint64 LeftoverAgeSeconds = 24 * 60 * 60;

// A running instance's names carry its number in the upper half, so that
// a later start tells the files of an instance that has gone from those
// of one still running.
constexpr int InstanceShift = 16;
constexpr uint32_t NumberMask = 0xFFFFu;

QString CandidateName(const QString& folder, uint32_t number)
{
    return QDir(folder).filePath(QStringLiteral("QRX%1.TMP").arg(QString::number(number, 16).toUpper()));
}

QString WithExtension(const QString& path, const QString& ext)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + u'.' + ext);
}

// Creates the file only when no file of that name exists; false on EEXIST.
bool CreateExclusive(const QString& path)
{
    TFileOps& files = TAppContext::Current().Files();
    const int fd = files.Open(path, O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd >= 0) {
        files.Close(fd);
        return true;
    }
    if (errno != EEXIST)
        throw EFileError("cannot create the temporary file " + path.toStdString(), errno);
    return false;
}

bool IsLeftoverTempFile(const QFileInfo& info, const QDateTime& now)
{
    return IsTempFileName(info.fileName()) && info.isFile() && !info.isSymLink() && info.lastModified().secsTo(now) > LeftoverAgeSeconds;
}

int OpenUntyped(const QString& path, int flags)
{
    const int fd = TAppContext::Current().Files().Open(path, flags, 0644);
    if (fd < 0)
        throw EFileError("cannot open " + path.toStdString(), errno);
    return fd;
}

}  // namespace

// A folder that does not exist has no canonical path; its absolute path
// keeps names inside it (creating files then fails) instead of letting an
// empty folder name put them in the root or the current folder.
QString GetTempFolder()
{
    const QDir folder(TAppContext::Current().TempFolder());
    const QString canonical = folder.canonicalPath();
    return canonical.isEmpty() ? folder.absolutePath() : canonical;
}

// The folder is recorded before the file is made: a run killed right after
// has left nothing that the next start does not know of.
QString NewTempFileNameIn(const QString& folder)
{
    TAppContext& context = TAppContext::Current();
    uint32_t instance = 0;
    if (TInstanceMarker* marker = context.InstanceMarker()) {
        instance = uint32_t(marker->Number()) << InstanceShift;
        marker->NoteFolder(QDir(folder).absolutePath());
    }
    const uint32_t start = context.Random().Next(0xFFFFu) + 1u;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        uint32_t number = ((start + uint32_t(attempt) - 1u) & 0xFFFFu) + 1u;
        if (instance != 0)
            number = instance | ((number - 1u) % NumberMask + 1u);  // never a zero lower half
        const QString name = CandidateName(folder, number);
        if (CreateExclusive(name))
            return name;
    }
    throw EFileError("no free temporary file name in " + folder.toStdString(), EEXIST);
}

QString NewTempFileName()
{
    return NewTempFileNameIn(GetTempFolder());
}

// The .TMP file reserves a number; its namesake with the extension is then
// created with O_EXCL (a plain rename would silently replace a file that
// already has that name).
QString NewTempFileNameExt(const QString& ext)
{
    TFileOps& files = TAppContext::Current().Files();
    for (int attempt = 0; attempt < MaxExtAttempts; ++attempt) {
        const QString reserved = NewTempFileName();
        const QString name = WithExtension(reserved, ext);
        const bool created = CreateExclusive(name);
        files.Unlink(reserved);
        if (created)
            return name;
    }
    throw EFileError("no free temporary file name with the extension " + ext.toStdString() + " in " +
                         GetTempFolder().toStdString(),
                     EEXIST);
}

bool IsTempFileName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("\\AQRX[0-9A-F]{1,8}\\.TMP\\z"));
    return pattern.match(fileName).hasMatch();
}

uint16_t TempFileInstance(const QString& fileName)
{
    if (!IsTempFileName(fileName))
        return 0;
    const uint32_t number = fileName.mid(3, fileName.size() - 7).toUInt(nullptr, 16);
    return (number & NumberMask) == 0 ? 0 : uint16_t(number >> InstanceShift);
}

// Only what an instance no longer running made, and only files of this
// user: a name of that shape made by anyone else is left alone.
void DeleteLeftoverTempFiles(const QString& folder)
{
    TAppContext& context = TAppContext::Current();
    const TInstanceMarker* marker = context.InstanceMarker();
    if (marker == nullptr)
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("QRX*.TMP")},
                                                             QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QFileInfo& info : entries) {
        const uint16_t instance = TempFileInstance(info.fileName());
        if (instance == 0 || !info.isFile() || info.isSymLink() || info.ownerId() != ::getuid())
            continue;
        if (!marker->IsRunning(instance))
            context.Files().Unlink(info.filePath());
    }
}

void DeleteOldTempFiles()
{
    TAppContext& context = TAppContext::Current();
    const QDateTime now = context.Clock().Now();
    const QDir folder(GetTempFolder());
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("QRX*.TMP")}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QFileInfo& info : entries) {
        if (IsLeftoverTempFile(info, now))
            context.Files().Unlink(info.filePath());
    }
}

int ResetUntyped(const QString& path)
{
    return OpenUntyped(path, O_RDONLY);
}

int RewriteUntyped(const QString& path)
{
    return OpenUntyped(path, O_RDWR | O_CREAT | O_TRUNC);
}

void AppendFileRange(int destFd, int srcFd, int64_t from, int64_t to)
{
    TFileOps& files = TAppContext::Current().Files();
    const off_t destSize = files.FileSize(destFd);
    if (destSize < 0)
        throw EFileError("cannot append to a file", errno);
    char block[AppendBlockSize];
    for (int64_t done = 0; from + done < to;) {
        const size_t count = size_t(std::min<int64_t>(AppendBlockSize, to - from - done));
        const ssize_t got = PReadAll(files, srcFd, block, count, off_t(from + done));
        if (got < 0)
            throw EFileError("cannot read the file range to append", int(-got));
        if (size_t(got) < count)
            throw EFileError("the file ends before the range to append", EIO);
        const ssize_t put = PWriteAll(files, destFd, block, count, destSize + off_t(done));
        if (put < 0)
            throw EFileError("cannot append a file range", int(-put));
        done += int64_t(count);
    }
}

TTempFile::~TTempFile()
{
    if (!FPath.isEmpty())
        TAppContext::Current().Files().Unlink(FPath);
}
