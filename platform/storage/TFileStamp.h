#pragma once

#include <QByteArray>
#include <QString>

// What a file on disk holds: its size and a digest of its bytes, so that a
// writer can tell whether the file at a name still holds what it read or
// wrote last, whether another program renamed its own file over the name
// or wrote into it in place. The bytes decide, not the modification time,
// which a quick rewrite can leave as it was; which file the name reaches
// is the lock's question (TFileLock::Covers). An empty stamp stands for no
// file (missing, a folder, unreadable).
class TFileStamp {
public:
    // The file path names, following symbolic links.
    static TFileStamp Of(const QString& path);

    bool IsEmpty() const { return FDigest.isEmpty(); }
    bool HasSameBytes(const TFileStamp& other) const;

private:
    qint64 FSize = 0;      // bytes
    QByteArray FDigest;    // of the bytes; empty for no file
};
