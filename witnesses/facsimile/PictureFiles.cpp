#include "witnesses/facsimile/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>
#include <algorithm>

namespace {

// The pixels of one decoded picture may take this much: a large-format
// scan (12 000 x 16 000 pixels in colour) fits; a hostile header claiming
// more is refused before any pixel is allocated.
constexpr qint64 PictureMaxBytes = qint64(1024) * 1024 * 1024;
// Qt's readers count every pixel as four bytes, whatever the format they
// decode to; their limit follows the size read from the header, up to a
// ceiling that still holds should a reader decode to more than it named.
constexpr qint64 PictureReaderBytesPerPixel = 4;
constexpr qint64 PictureReaderMaxBytes = 2 * PictureMaxBytes;
constexpr qint64 BytesPerMb = 1024 * 1024;
// SVG pictures are rendered at their own size; a size past this edge is a
// damaged or hostile file.
constexpr int PictureSvgMaxEdge = 20000;

QStringList PictureSuffixes()
{
    QStringList suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        suffixes << QString::fromLatin1(format).toLower();
    suffixes << QStringLiteral("svg") << QStringLiteral("svgz");
    suffixes.removeDuplicates();
    suffixes.sort();
    return suffixes;
}

TPictureRead PictureRenderSvg(const QString& fileName)
{
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid())
        return {{}, TPictureProblem::NotAPicture};
    const QSize size = renderer.defaultSize();
    if (size.isEmpty())
        return {{}, TPictureProblem::Damaged};
    if (size.width() > PictureSvgMaxEdge || size.height() > PictureSvgMaxEdge)
        return {{}, TPictureProblem::TooLarge};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return {image, TPictureProblem::None};
}

bool PictureIsSvgData(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(1024);
    if (head.startsWith("\x1f\x8b"))
        return QFileInfo(fileName).suffix().compare(QLatin1String("svgz"), Qt::CaseInsensitive) == 0;
    return head.contains("<svg");
}

}  // namespace

QString PictureFilterPatterns()
{
    QStringList patterns;
    for (const QString& suffix : PictureSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    return patterns.join(QLatin1Char(' '));
}

bool IsGraphicFile(const QString& fileName)
{
    const QString suffix = QFileInfo(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).suffix();
    if (suffix.isEmpty())
        return false;
    return PictureFilterPatterns().contains(QLatin1Char('.') + suffix.toLower());
}

TPictureKind PictureKindOf(const QString& fileName)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly) && file.peek(3) == QByteArray("\xFF\xD8\xFF", 3))
        return TPictureKind::Jpeg;
    file.close();
    return PictureIsSvgData(fileName) ? TPictureKind::Svg : TPictureKind::Bitmap;
}

namespace {

qint64 DecodedBytes(QSize size, QImage::Format format)
{
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return (qint64(size.width()) * bits + 7) / 8 * size.height();
}

// A JPEG ends with its end-of-image marker; one cut short lacks it, and
// the decoder fills what is missing with grey without failing.
bool JpegIsCut(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 TailBytes = 64;  // room for padding after the marker
    file.seek(std::max<qint64>(0, file.size() - TailBytes));
    return !file.read(TailBytes).contains(QByteArray("\xFF\xD9", 2));
}

TPictureRead ReadBitmap(const QString& fileName)
{
    QImageReader reader(fileName);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return {{}, TPictureProblem::NotAPicture};
    const QSize size = reader.size();
    qint64 readerLimit = PictureMaxBytes;
    if (size.isValid()) {
        const qint64 counted = qint64(size.width()) * size.height() * PictureReaderBytesPerPixel;
        if (DecodedBytes(size, reader.imageFormat()) > PictureMaxBytes || counted > PictureReaderMaxBytes)
            return {{}, TPictureProblem::TooLarge};
        readerLimit = std::max(counted, PictureMaxBytes);
    }
    QImageReader::setAllocationLimit(int(readerLimit / BytesPerMb + 1));
    QImage image = reader.read();
    if (image.isNull()) {
        qWarning("facsimile: cannot read %s: %s", qPrintable(fileName), qPrintable(reader.errorString()));
        return {{}, TPictureProblem::Damaged};
    }
    if (PictureKindOf(fileName) == TPictureKind::Jpeg && JpegIsCut(fileName))
        return {std::move(image), TPictureProblem::Damaged};
    return {std::move(image), TPictureProblem::None};
}

}  // namespace

TPictureRead ReadPicture(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {{}, TPictureProblem::Missing};
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return {{}, TPictureProblem::Unreadable};
    file.close();
    if (PictureIsSvgData(fileName))
        return PictureRenderSvg(fileName);
    return ReadBitmap(fileName);
}

QImage ReadPictureFile(const QString& fileName)
{
    return ReadPicture(fileName).Image;
}

QString WebAddressToFetch(const QString& address, TAddressOrigin origin)
{
    const QString text = QString(address).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.size() < 2 || text[1] == QLatin1Char(':'))
        return {};
    if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('~')))
        return {};
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.isValid() && !url.host().isEmpty() ? text : QString();
    if (origin == TAddressOrigin::Document || !scheme.isEmpty())
        return {};
    const QUrl guessed(QStringLiteral("http://") + text, QUrl::StrictMode);
    return guessed.isValid() && !guessed.host().isEmpty() ? guessed.toString() : QString();
}

QString AddressFileName(const QString& address)
{
    const QString text = QString(address).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}
