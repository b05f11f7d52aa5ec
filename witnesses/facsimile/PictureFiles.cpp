#include "witnesses/facsimile/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

namespace {

// A facsimile scan of 10 000 x 12 000 pixels at 32 bits fits; a hostile
// header claiming more is refused before any pixel is allocated.
constexpr int PictureAllocationLimitMb = 512;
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

QImage PictureRenderSvg(const QString& fileName)
{
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize();
    if (size.isEmpty() || size.width() > PictureSvgMaxEdge || size.height() > PictureSvgMaxEdge)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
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

QImage ReadPictureFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return {};
    if (PictureIsSvgData(fileName))
        return PictureRenderSvg(fileName);
    QImageReader::setAllocationLimit(PictureAllocationLimitMb);
    QImageReader reader(fileName);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        qWarning("facsimile: cannot read %s: %s", qPrintable(fileName), qPrintable(reader.errorString()));
    return image;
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
