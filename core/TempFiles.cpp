/*
 * Picks a pseudo-random number and counts up from it until an exclusive create succeeds; the empty
 * file left behind reserves the name for the caller.
 */
#include "core/TempFiles.h"

#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Bounded so a full or unwritable folder ends in an error, not a hang.
constexpr int MaxNameAttempts = 1000;

QString CandidateName(const QString& folder, uint32_t number)
{
    return QDir(folder).filePath(QStringLiteral("QRX%1.TMP").arg(QString::number(number, 16).toUpper()));
}

}  // namespace

QString GetTempFolder()
{
    return QDir(TAppContext::Current().TempFolder()).canonicalPath();
}

QString NewTempFileNameIn(const QString& folder)
{
    TAppContext& context = TAppContext::Current();
    const uint32_t start = context.Random().Next(0xFFFFu) + 1u;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        // Wraps within 1 to 0x10000, so the bounded attempts never repeat a number: from a start
        // of 0xFFFF they try FFFF, 10000, then 1.
        const uint32_t number = ((start + uint32_t(attempt) - 1u) & 0xFFFFu) + 1u;
        const QString name = CandidateName(folder, number);
        const int fd = context.Files().Open(name, O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd >= 0) {
            context.Files().Close(fd);
            return name;
        }
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // end the search at once with their errno.
        if (errno != EEXIST)
            throw EFileError("cannot create a temporary file in " + folder.toStdString(), errno);
    }
    throw EFileError("no free temporary file name in " + folder.toStdString(), EEXIST);
}

QString NewTempFileName()
{
    return NewTempFileNameIn(GetTempFolder());
}
