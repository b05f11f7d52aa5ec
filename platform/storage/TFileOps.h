#pragma once

#include <QString>
#include <cstdint>
#include <sys/types.h>

// The file-system calls that stores and savers make, behind one seam so
// tests can make the N-th write, sync or rename fail. Results follow POSIX:
// -1 with errno set on failure.
class TFileOps {
public:
    virtual ~TFileOps() = default;
    virtual int Open(const QString& path, int flags, mode_t mode = 0644);
    virtual int Close(int fd);
    virtual ssize_t PRead(int fd, void* buffer, size_t count, off_t offset);
    virtual ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset);
    virtual int FTruncate(int fd, off_t length);
    virtual int FSync(int fd);
    virtual off_t FileSize(int fd);  // -1 on failure
    virtual int Rename(const QString& from, const QString& to);
    virtual int Unlink(const QString& path);
    // A second name for the file: both names then reach the same bytes.
    virtual int Link(const QString& from, const QString& to);
    virtual int Chmod(const QString& path, mode_t mode);
    // The access bits of the file at path (permission bits only).
    virtual int FileMode(const QString& path, mode_t& mode);
    // Makes the names created, renamed or removed in the folder durable.
    virtual int SyncFolder(const QString& folder);
};

// The access bits a new file receives: 0666 without the process's umask.
mode_t NewFileMode();

// Reads or writes all bytes, retrying short transfers and EINTR; returns
// the count done, or -errno when nothing more could be moved.
ssize_t PReadAll(TFileOps& ops, int fd, void* buffer, size_t count, off_t offset);
ssize_t PWriteAll(TFileOps& ops, int fd, const void* buffer, size_t count, off_t offset);
