#include "platform/storage/TFileLock.h"

#include "platform/TAppContext.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<TFileLock> TFileLock::Acquire(const QString& path)
{
    TFileOps& files = TAppContext::Current().Files();
    const int fd = files.Open(path, O_RDWR);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        files.Close(fd);
        return nullptr;
    }
    return std::unique_ptr<TFileLock>(new TFileLock(fd, path));
}

// A shared probe: it does not disturb another prober, only an exclusive
// holder keeps it out.
bool TFileLock::IsHeld(const QString& path)
{
    TFileOps& files = TAppContext::Current().Files();
    const int fd = files.Open(path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    files.Close(fd);
    return held;
}

// Closing the descriptor releases the lock. Closed directly: a lock may
// outlive the context's file seam when the context frees its documents.
TFileLock::~TFileLock()
{
    ::close(FHandle);
}

bool TFileLock::Covers(const QString& path) const
{
    struct stat locked{};
    struct stat named{};
    return ::fstat(FHandle, &locked) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}
