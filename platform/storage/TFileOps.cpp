/*
 * Forwards each operation to one POSIX call, after turning the QString path into the bytes the
 * file system uses for names. The free functions below add what a single call does not give: the
 * access bits of a new file, and transfers that go on until the whole count is moved. Those loops
 * reach the file only through the TFileOps they are handed, so an override of PRead or PWrite sees
 * every step.
 */
#include "platform/storage/TFileOps.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int TFileOps::Open(const QString& path, int flags, mode_t mode)
{
    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
}

int TFileOps::Close(int fd)
{
    return ::close(fd);
}

ssize_t TFileOps::PRead(int fd, void* buffer, size_t count, off_t offset)
{
    return ::pread(fd, buffer, count, offset);
}

ssize_t TFileOps::PWrite(int fd, const void* buffer, size_t count, off_t offset)
{
    return ::pwrite(fd, buffer, count, offset);
}

int TFileOps::FTruncate(int fd, off_t length)
{
    return ::ftruncate(fd, length);
}

int TFileOps::FSync(int fd)
{
    return ::fsync(fd);
}

off_t TFileOps::FileSize(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    return st.st_size;
}

int TFileOps::Rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

int TFileOps::Unlink(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData());
}

int TFileOps::Link(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

int TFileOps::Chmod(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode);
}

int TFileOps::FileMode(const QString& path, mode_t& mode)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Cuts off the file-type bits: a regular file's 0100644 becomes 0644.
    mode = st.st_mode & 07777;
    return 0;
}

int TFileOps::SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = ::fsync(fd);
    // close may set errno itself, so the value fsync left is kept across it for the caller.
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

// The kernel reports the umask in /proc without changing it; setting and
// restoring it would race with any thread creating a file meanwhile.
mode_t NewFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The mask is written in octal: "Umask:", a tab and "0022" give 0022, and 0666 &
                // ~0022 is 0644.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0666 & ~mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}

ssize_t PReadAll(TFileOps& ops, int fd, void* buffer, size_t count, off_t offset)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ops.PRead(fd, static_cast<char*>(buffer) + done, count - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -errno;
        // End of file: the caller gets a count smaller than it asked for, not an error.
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

ssize_t PWriteAll(TFileOps& ops, int fd, const void* buffer, size_t count, off_t offset)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ops.PWrite(fd, static_cast<const char*>(buffer) + done, count - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -errno;
        // A write that moves nothing sets no errno, and trying again could loop forever, so it is
        // turned into an error here.
        if (n == 0)
            return -EIO;
        done += size_t(n);
    }
    return ssize_t(done);
}
