#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class EFileError;
class QIODevice;

// A file that a save or an export must not replace: it exists and cannot
// be locked for writing, because a document of this program holds it (the
// one being written out too), another program holds it, or it is
// write-protected. Every road that writes under a given name asks here, so
// that all of them refuse the same files with the same reason.
bool IsTakenTarget(const QString& path);
// The refusal of path as the failure a road reports.
EFileError TakenTargetError(const QString& path);
// Raises TakenTargetError when path is taken.
void RefuseTakenTarget(const QString& path);

// A file an export writes: a temporary file beside its target (the file a
// symbolic link names) that takes the target's place in one step on Commit,
// through the save routine. Until then the target stays as it was, so a
// failed, cancelled or killed export leaves the earlier file whole; an
// uncommitted temporary file goes with the object. A taken target is
// refused before anything is written.
class TExportFile {
public:
    // Raises EFileError when the target is taken or its folder takes no file.
    explicit TExportFile(const QString& target);
    ~TExportFile();
    TExportFile(const TExportFile&) = delete;
    TExportFile& operator=(const TExportFile&) = delete;

    // Where the export writes; closed by the caller before Commit.
    const QString& Path() const { return FTemp; }
    const QString& Target() const { return FTarget; }
    // Raises EFileError; the target is then unchanged.
    void Commit();
    // Removes what was written; the target stays as it was.
    void Drop();

private:
    QString FTarget;
    QString FTemp;  // empty once committed
};

// Bytes as the new content of target, through a TExportFile.
void WriteExportFile(const QString& target, const QByteArray& bytes);
// What write puts into the device as the new content of target, through a
// TExportFile; false, and target unchanged, when write says false;
// EFileError with the reason, and target unchanged, when the file could
// not be written.
bool WriteExportFile(const QString& target, const std::function<bool(QIODevice&)>& write);
