// Which container serves a file on disk, and whether a file is a document.
#include "core/files/FileCompression.h"
#include "document/container/TQRXMainFile.h"
#include "document/container/TQRXMainFileText.h"
#include "document/container/TQRXMainFileZip.h"
#include "document/container/TZipArchive.h"
#include "platform/TAppContext.h"

#include <QFileInfo>
#include <fcntl.h>

namespace {

constexpr int32_t MarkerLastStart = 10;       // "QRX_" after a BOM or an older header
constexpr int32_t FormatTagLastStart = 50;    // files older than the header begin with their Format part
constexpr int32_t MaxExtensionLength = 255;

// The first bytes of a file, fewer when it is shorter or cannot be read.
QByteArray FileStart(const QString& path, int32_t count)
{
    TFileOps& files = TAppContext::Current().Files();
    const int fd = files.Open(path, O_RDONLY);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes(count, '\0');
    const ssize_t got = PReadAll(files, fd, bytes.data(), size_t(count), 0);
    files.Close(fd);
    bytes.truncate(got < 0 ? 0 : got);
    return bytes;
}

bool StartsWithin(const QByteArray& bytes, const QByteArray& tag, int32_t lastStart)
{
    const qsizetype found = bytes.indexOf(tag);
    return found >= 0 && found <= lastStart;
}

}  // namespace

// A file that begins like a zip archive but fails the test is a damaged
// archive, never a text container: text containers begin with a BOM,
// "QRX_" or "{".
std::unique_ptr<TQRXMainFile> TQRXMainFile::GetPhysical(const QString& AName, bool AReadOnly)
{
    QString reason;
    if (TZipArchive::IsSound(AName, &reason))
        return TQRXMainFileZip::CreatePhysical(AName, AReadOnly);
    if (TZipArchive::HasZipSignature(AName))
        throw EDamagedData("damaged zip archive: " + reason.toStdString());
    return TQRXMainFileText::CreatePhysical(AName, AReadOnly);
}

bool TQRXMainFile::IsValid(const QString& FileName)
{
    if (TZipArchive::IsSound(FileName)) {
        try {
            return TQRXMainFileZip::CreatePhysical(FileName, true)->HasDocumentEntries();
        } catch (const EQrxError&) {
            return false;
        }
    }
    const QByteArray start = FileStart(FileName, FormatTagLastStart + 16);
    if (StartsWithin(start.left(MarkerLastStart + 4), "QRX_", MarkerLastStart))
        return true;
    if (StartsWithin(start, "{Format\\Version=", FormatTagLastStart))
        return true;
    const QFileInfo info(FileName);
    if (!info.exists() || info.size() != 0)
        return false;
    const QString extension = info.suffix();
    return extension.size() <= MaxExtensionLength && extension == QLatin1String("qrx");
}
