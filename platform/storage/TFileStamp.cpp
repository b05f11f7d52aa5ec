#include "platform/storage/TFileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>

namespace {

// The digest of the file open as file; empty when it cannot be read to
// its end.
QByteArray FileStampDigest(QFile& file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || !file.atEnd())
        return QByteArray();
    return hash.result();
}

}  // namespace

// Size and bytes come from one descriptor, so that a file renamed over the
// name meanwhile cannot lend its size to the bytes of another.
TFileStamp TFileStamp::Of(const QString& path)
{
    TFileStamp stamp;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    struct stat info{};
    if (::fstat(file.handle(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.FSize = info.st_size;
    stamp.FDigest = FileStampDigest(file);
    return stamp;
}

bool TFileStamp::HasSameBytes(const TFileStamp& other) const
{
    return !IsEmpty() && !other.IsEmpty() && FSize == other.FSize && FDigest == other.FDigest;
}
