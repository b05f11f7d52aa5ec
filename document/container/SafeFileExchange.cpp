#include "document/container/SafeFileExchange.h"

#include "core/files/TempFiles.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

TFileOps& Files()
{
    return TAppContext::Current().Files();
}

[[noreturn]] void Fail(const char* step, const QString& path, int error)
{
    throw EFileError(std::string(step) + " " + path.toStdString(), error);
}

void SyncFile(const QString& path)
{
    TFileOps& files = Files();
    const int fd = files.Open(path, O_RDONLY);
    if (fd < 0)
        Fail("cannot open for syncing", path, errno);
    const int result = files.FSync(fd);
    const int error = errno;
    files.Close(fd);
    if (result != 0)
        Fail("cannot sync", path, error);
}

// File systems without Unix access bits refuse chmod; the save goes on
// there, since the bits could not have been kept anyway.
void TakeAccessBits(const QString& temp, const QString& target)
{
    mode_t mode = 0;
    if (Files().FileMode(target, mode) != 0)
        mode = NewFileMode();
    if (Files().Chmod(temp, mode) != 0 && errno != EPERM && errno != ENOTSUP)
        Fail("cannot set the access bits of", temp, errno);
}

bool LinksUnsupported(int error)
{
    return error == EPERM || error == ENOTSUP || error == EXDEV || error == EMLINK || error == ENOSYS;
}

void CopyFile(const QString& from, const QString& to)
{
    TFileOps& files = Files();
    const int in = files.Open(from, O_RDONLY);
    if (in < 0)
        Fail("cannot read", from, errno);
    const int out = files.Open(to, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) {
        const int error = errno;
        files.Close(in);
        Fail("cannot create", to, error);
    }
    int error = 0;
    try {
        const off_t size = files.FileSize(in);
        if (size < 0)
            error = errno;
        else
            AppendFileRange(out, in, 0, size);
    } catch (const EFileError& e) {
        error = e.ErrorNumber();
    }
    if (error == 0 && files.FSync(out) != 0)
        error = errno;
    files.Close(in);
    files.Close(out);
    if (error != 0)
        Fail("cannot copy to", to, error);
}

// The backup is made under a temporary name first and renamed over the old
// backup, so a failure leaves the old backup in place. A save killed
// between the two renames leaves the backup a second name of the document:
// it holds the document already, and renaming a link over another link of
// the same file would do nothing and leave the staging name behind.
void KeepBackup(const QString& target, const QString& backup)
{
    if (IsSameFile(target, backup))
        return;
    const QString folder = QFileInfo(target).absolutePath();
    const QString staging = NewTempFileNameIn(folder);
    Files().Unlink(staging);  // link needs a free name; the name stays ours
    try {
        if (Files().Link(target, staging) != 0) {
            if (!LinksUnsupported(errno))
                Fail("cannot link", staging, errno);
            CopyFile(target, staging);
            mode_t mode = 0;
            if (Files().FileMode(target, mode) == 0)
                Files().Chmod(staging, mode);
        }
        if (Files().Rename(staging, backup) != 0)
            Fail("cannot rename to", backup, errno);
    } catch (...) {
        Files().Unlink(staging);
        throw;
    }
}

bool Exists(const QString& path)
{
    mode_t mode = 0;
    return Files().FileMode(path, mode) == 0;
}

}  // namespace

QString WrittenFileOf(const QString& path)
{
    const QFileInfo info(path);
    const QString linked = info.isSymLink() ? info.canonicalFilePath() : QString();
    return linked.isEmpty() ? path : linked;
}

// After the rename the new document stands whole under its name; a failing
// sync of the folder cannot be undone any more and only risks the name
// change itself after a power cut, which leaves the old document and the
// backup. It is therefore not reported as a failed save.
void ExchangeSavedFile(const QString& temp, const QString& target, const QString& backup)
{
    try {
        SyncFile(temp);
        TakeAccessBits(temp, target);
        if (!backup.isEmpty() && Exists(target))
            KeepBackup(target, backup);
        if (Files().Rename(temp, target) != 0)
            Fail("cannot rename to", target, errno);
    } catch (...) {
        Files().Unlink(temp);
        throw;
    }
    Files().SyncFolder(QFileInfo(target).absolutePath());
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::lstat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString BackupFileName(const QString& path)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot > nameStart ? path.left(dot) : path;
    return base + QStringLiteral(".~qr");
}
