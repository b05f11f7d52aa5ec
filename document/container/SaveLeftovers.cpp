#include "document/container/SaveLeftovers.h"

#include "core/files/TempFiles.h"
#include "document/container/SafeFileExchange.h"
#include "platform/TAppContext.h"
#include "platform/storage/TFileLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

constexpr qint64 LeftoverAgeSeconds = 60;
const QByteArray ContainerStart("\xEF\xBB\xBFQRX_", 7);

// A save killed at any point leaves an empty file, the first bytes of the
// container start, or more behind it.
bool LooksLikeSaveFile(const QFileInfo& info)
{
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(ContainerStart.size());
    return ContainerStart.startsWith(start);
}

bool IsOursAndOld(const QFileInfo& info, const QDateTime& now)
{
    return info.isFile() && !info.isSymLink() && info.ownerId() == ::getuid() &&
           info.lastModified().secsTo(now) > LeftoverAgeSeconds && LooksLikeSaveFile(info);
}

}  // namespace

// The file is removed while its lock is ours, so no save can take it up
// in between.
void RemoveSaveLeftovers(const QString& folder, const QString& document)
{
    DeleteLeftoverTempFiles(folder);
    TAppContext& context = TAppContext::Current();
    const QDateTime now = context.Clock().Now();
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("QRX*.TMP")}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QFileInfo& info : entries) {
        if (!IsTempFileName(info.fileName()))
            continue;
        if (!info.isSymLink() && IsSameFile(info.filePath(), document)) {
            context.Files().Unlink(info.filePath());
            continue;
        }
        if (!IsOursAndOld(info, now))
            continue;
        const auto held = TFileLock::Acquire(info.filePath());
        if (held)
            context.Files().Unlink(info.filePath());
    }
}
