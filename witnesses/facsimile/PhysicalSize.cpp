#include "witnesses/facsimile/PhysicalSize.h"

#include "core/files/JpegDensity.h"
#include "core/numbers/CssValues.h"
#include "witnesses/facsimile/TViewParams.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr double PhysScreenPixelsPerTmm = 0.3779527559055118;  // 96 dots per inch
constexpr int32_t PhysSvgDefaultWidthTmm = 1000;                // 100 mm
constexpr int PhysJfifHeaderBytes = 18;
constexpr int PhysJfifUnitsOffset = 13;

QByteArray PhysicalSizeFileHead(const QString& fileName, qint64 bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

}  // namespace

double SvgPixelsPerTmm(const QByteArray& svgData, int32_t renderedWidth)
{
    static const QRegularExpression widthAttribute(QStringLiteral("(?<![-\\w])width\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match = widthAttribute.match(QString::fromUtf8(svgData));
    const int32_t widthTmm =
        match.hasMatch() ? CssLengthToTmm(match.captured(1), PhysSvgDefaultWidthTmm, QStringLiteral("px"))
                         : PhysSvgDefaultWidthTmm;
    if (widthTmm <= 0 || renderedWidth <= 0)
        return 0;
    return double(renderedWidth) / widthTmm;
}

double PicturePixelsPerTmm(TPictureKind kind, const QString& fileName, int32_t pictureWidth)
{
    switch (kind) {
    case TPictureKind::Jpeg: return GetJpegPixelsPerTmm(fileName);
    case TPictureKind::Svg: return SvgPixelsPerTmm(PhysicalSizeFileHead(fileName, 1 << 20), pictureWidth);
    case TPictureKind::Bitmap: break;
    }
    return PhysScreenPixelsPerTmm;
}

double PhysWidthTmmOf(TPictureKind kind, const QString& fileName, int32_t pictureWidth)
{
    const double density = PicturePixelsPerTmm(kind, fileName, pictureWidth);
    return density > 0 ? pictureWidth / density : 0;
}

TWritePhysResult WritePhysicalSize(const QString& fileName, int32_t pictureWidth, double physWidthTmm)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return TWritePhysResult::WriteFailed;
    QByteArray header = file.read(PhysJfifHeaderBytes);
    // Only the JFIF segment has a density at these bytes; in any other
    // JPEG (Exif first) writing them would damage the file.
    if (!IsJfifHeader(header))
        return TWritePhysResult::NotJfif;
    const int32_t perCm = physWidthTmm > 0 ? RoundFacsimile(pictureWidth * 100 / physWidthTmm) : 0;
    header[PhysJfifUnitsOffset] = 2;
    header[PhysJfifUnitsOffset + 1] = char((perCm >> 8) & 0xFF);
    header[PhysJfifUnitsOffset + 2] = char(perCm & 0xFF);
    if (!file.seek(0) || file.write(header) != header.size() || !file.flush())
        return TWritePhysResult::WriteFailed;
    return TWritePhysResult::Written;
}
