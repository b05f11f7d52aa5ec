/*
 * Turns an address into a decoded image, first as a local file and, if that gives nothing, through
 * a download. Both ways end in FacsimileLoadFile, which fills Loaded only when an image came out,
 * and LoadPicture takes that as the sign of success. The problem found with a local file is kept
 * and returned when no download takes its place.
 */
#include "editor/facsimile/LoadPicture.h"

#include "core/files/TempFiles.h"
#include "editor/TFrmDownload.h"
#include "witnesses/facsimile/PhysicalSize.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

TLoadedPicture FacsimileLoadFile(const QString& fileName)
{
    TLoadedPicture result;
    TPictureRead read = ReadPicture(fileName);
    // Copied before the null test, because a damaged file can still yield an image and the problem
    // has to travel with it.
    result.Problem = read.Problem;
    if (read.Image.isNull())
        return result;
    result.Image = std::move(read.Image);
    result.Loaded = fileName;
    result.Kind = PictureKindOf(fileName);
    result.PhysWidthTmm = PhysWidthTmmOf(result.Kind, fileName, result.Image.width());
    return result;
}

// The extension of the address's path, which the temporary copy keeps so
// that readers that go by the name find the format.
QString FacsimileDownloadExtension(const QString& url)
{
    const QString suffix = QFileInfo(QUrl(url).path()).suffix();
    // The suffix becomes part of a file name, so only 1 to 8 ASCII letters or digits pass:
    // "/scans/f12r.jpeg" keeps "jpeg", while "/scans/f12r" gives "tmp".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    return plain.match(suffix).hasMatch() ? suffix : QStringLiteral("tmp");
}

}  // namespace

TLoadedPicture LoadPicture(QWidget* owner, const QString& address, TAddressOrigin origin)
{
    const QString local = address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                              ? QUrl(address).toLocalFile()
                              : QString(address).replace(QLatin1Char('\\'), QLatin1Char('/'));
    TLoadedPicture unread;
    if (!local.isEmpty() && QFileInfo::exists(local)) {
        TLoadedPicture picture = FacsimileLoadFile(local);
        if (!picture.Loaded.isEmpty())
            return picture;
        unread.Problem = picture.Problem;
    }
    const QString url = WebAddressToFetch(address, origin);
    if (url.isEmpty())
        return unread;
    // A private, uniquely named copy, removed on every path out.
    TTempFile copy(NewTempFileNameExt(FacsimileDownloadExtension(url)));
    QString dest = copy.Path();
    if (!DownloadToString(owner, url, dest, QString(), true, false))
        return unread;
    // The copy's file lasts until this function returns, so it has to be read completely here.
    TLoadedPicture picture = FacsimileLoadFile(copy.Path());
    return picture;
}
