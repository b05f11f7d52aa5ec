#include "document/TUntitledNames.h"

#include "core/files/TempFiles.h"
#include "platform/TAppContext.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>

namespace {

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

// O_EXCL makes taking the name and creating the file one step, so another
// instance creating untitled files in the same folder cannot share a name.
QString TUntitledNames::CreateNext(const QString& folder)
{
    TFileOps& files = TAppContext::Current().Files();
    while (FCounter < INT32_MAX) {
        ++FCounter;
        const QString name = QDir(folder).filePath(QStringLiteral("Document %1.qrx").arg(FCounter));
        const int fd = files.Open(name, O_CREAT | O_EXCL | O_RDWR, 0666);
        if (fd >= 0) {
            files.Close(fd);
            return name;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

QString TUntitledNames::Folder(const QString& recent)
{
    const QString temp = GetTempFolder();
    if (IsFolder(temp))
        return temp;
    const QString recentFolder = recent.isEmpty() ? QString() : QFileInfo(recent).absolutePath();
    if (IsFolder(recentFolder))
        return recentFolder;
    return QDir::currentPath();
}
