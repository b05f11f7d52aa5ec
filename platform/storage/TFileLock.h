#pragma once

#include <QString>
#include <memory>

// An exclusive advisory lock on a document file for as long as the document
// is open, so that a second instance, or a second opening in this one, finds
// the file in use. Linux has no share modes: programs that ignore advisory
// locks are not kept out. The lock holds its own descriptor; it belongs to
// the file it was taken on, so after a save replaces the file the owner
// takes a new lock on the new file.
class TFileLock {
public:
    // The lock on path, or null when the file cannot be opened for reading
    // and writing (missing, write-protected) or another holder locks it.
    static std::unique_ptr<TFileLock> Acquire(const QString& path);
    // Whether another holder locks path; false for a file that cannot be
    // read at all (missing, no rights), which no lock keeps from anyone.
    static bool IsHeld(const QString& path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    const QString& Path() const { return FPath; }
    // Whether the file now at path (links followed) is the file locked: a
    // file another program renamed over the name is not, and whoever opens
    // it finds it free.
    bool Covers(const QString& path) const;

private:
    TFileLock(int fd, const QString& path) : FHandle(fd), FPath(path) {}

    int FHandle;
    QString FPath;
};
