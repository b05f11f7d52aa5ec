#pragma once

#include "platform/storage/TFileOps.h"

#include <QString>
#include <QStringList>
#include <map>

// The file seam with a log of every call ("fsync /x/QRX12.TMP", "rename
// a -> b") and an optional failure: the failAt-th call (counting from 1) of
// any operation fails with EIO. 0 never fails.
class TRecordingFileOps : public TFileOps {
public:
    explicit TRecordingFileOps(int failAt = 0) : FFailAt(failAt) {}

    int Open(const QString& path, int flags, mode_t mode) override;
    int Close(int fd) override;
    ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override;
    ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override;
    int FTruncate(int fd, off_t length) override;
    int FSync(int fd) override;
    int Rename(const QString& from, const QString& to) override;
    int Unlink(const QString& path) override;
    int Link(const QString& from, const QString& to) override;
    int Chmod(const QString& path, mode_t mode) override;
    int SyncFolder(const QString& folder) override;

    bool Fired() const { return FFired; }
    // Log lines with the folder `base` removed from every path.
    QStringList Log(const QString& base) const;
    // Index of the first log line starting with `prefix` at or after from; -1 none.
    int Find(const QString& prefix, const QString& base, int from = 0) const;

    bool FLinksFail = false;  // Link answers EPERM, as on file systems without links

private:
    bool Fail(const QString& line);
    int FFailAt;
    int FCalls = 0;
    bool FFired = false;
    QStringList FLog;
    std::map<int, QString> FPaths;  // open descriptors
};
