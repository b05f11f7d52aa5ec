#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// What a file on disk is: its identity (device and inode) and a digest of
// its bytes, so that a writer can tell whether the file at a name is still
// the one it read or wrote last. A file renamed over the name has another
// identity; one overwritten in place keeps its identity but not its bytes.
// The bytes decide, not the modification time, which a quick rewrite can
// leave as it was. An empty stamp stands for no file (missing, a folder,
// unreadable).
class TFileStamp {
public:
    // The file path names, following symbolic links.
    static TFileStamp Of(const QString& path);

    bool IsEmpty() const { return FDigest.isEmpty(); }
    bool IsSameFile(const TFileStamp& other) const;
    bool HasSameBytes(const TFileStamp& other) const;

private:
    dev_t FDevice = 0;
    ino_t FInode = 0;
    qint64 FSize = 0;      // bytes
    QByteArray FDigest;    // of the bytes; empty for no file
};
