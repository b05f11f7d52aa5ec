/*
 * Passes file operations on to TFileOps, logs them and can make one of them fail. The logged
 * operations first go through Fail, which writes the line, counts the call and decides whether the
 * real operation is skipped. Close and PRead bypass it, so they neither appear in the log nor move
 * the failure point.
 */
#include "TRecordingFileOps.h"

#include <cerrno>

bool TRecordingFileOps::Fail(const QString& line)
{
    FLog.push_back(line);
    // The counter must match exactly, so a single call fails: with 3, calls one and two pass, the
    // third fails and the fourth passes again.
    if (FFailAt <= 0 || ++FCalls != FFailAt)
        return false;
    FFired = true;
    FLog.back() += QStringLiteral(" FAILED");
    // Set last, so that the string work above cannot overwrite the error the caller will read.
    errno = EIO;
    return true;
}

int TRecordingFileOps::Open(const QString& path, int flags, mode_t mode)
{
    if (Fail(QStringLiteral("open ") + path))
        return -1;
    const int fd = TFileOps::Open(path, flags, mode);
    if (fd >= 0)
        FPaths[fd] = path;
    return fd;
}

int TRecordingFileOps::Close(int fd)
{
    // The system may give the same number to the next file opened, so the old path is dropped
    // first.
    FPaths.erase(fd);
    return TFileOps::Close(fd);
}

ssize_t TRecordingFileOps::PRead(int fd, void* buffer, size_t count, off_t offset)
{
    return TFileOps::PRead(fd, buffer, count, offset);
}

ssize_t TRecordingFileOps::PWrite(int fd, const void* buffer, size_t count, off_t offset)
{
    if (Fail(QStringLiteral("write ") + FPaths[fd]))
        return -1;
    return TFileOps::PWrite(fd, buffer, count, offset);
}

int TRecordingFileOps::FTruncate(int fd, off_t length)
{
    if (Fail(QStringLiteral("truncate ") + FPaths[fd]))
        return -1;
    return TFileOps::FTruncate(fd, length);
}

int TRecordingFileOps::FSync(int fd)
{
    if (Fail(QStringLiteral("fsync ") + FPaths[fd]))
        return -1;
    return TFileOps::FSync(fd);
}

int TRecordingFileOps::Rename(const QString& from, const QString& to)
{
    if (Fail(QStringLiteral("rename ") + from + QStringLiteral(" -> ") + to))
        return -1;
    return TFileOps::Rename(from, to);
}

int TRecordingFileOps::Unlink(const QString& path)
{
    if (Fail(QStringLiteral("unlink ") + path))
        return -1;
    return TFileOps::Unlink(path);
}

int TRecordingFileOps::Link(const QString& from, const QString& to)
{
    if (Fail(QStringLiteral("link ") + from + QStringLiteral(" -> ") + to))
        return -1;
    // Checked after Fail, so a refused link is still logged and counted.
    if (FLinksFail) {
        errno = EPERM;
        return -1;
    }
    return TFileOps::Link(from, to);
}

int TRecordingFileOps::Chmod(const QString& path, mode_t mode)
{
    if (Fail(QStringLiteral("chmod ") + path))
        return -1;
    return TFileOps::Chmod(path, mode);
}

int TRecordingFileOps::SyncFolder(const QString& folder)
{
    if (Fail(QStringLiteral("syncfolder ") + folder))
        return -1;
    return TFileOps::SyncFolder(folder);
}

QStringList TRecordingFileOps::Log(const QString& base) const
{
    QStringList lines;
    // Each line is a copy because replace works in place. The folder with its slash goes first,
    // and what is left of it becomes a dot: with base /x, "syncfolder /x" turns into "syncfolder
    // .".
    for (QString line : FLog)
        lines.push_back(line.replace(base + u'/', QString()).replace(base, QStringLiteral(".")));
    return lines;
}

int TRecordingFileOps::Find(const QString& prefix, const QString& base, int from) const
{
    const QStringList lines = Log(base);
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    return -1;
}
