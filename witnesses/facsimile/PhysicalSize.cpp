#include "witnesses/facsimile/PhysicalSize.h"

#include "core/files/JpegDensity.h"
#include "core/numbers/CssValues.h"
#include "document/container/TExportFile.h"
#include "platform/Errors.h"
#include "witnesses/facsimile/TViewParams.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr double PhysScreenPixelsPerTmm = 0.3779527559055118;  // 96 dots per inch
constexpr int32_t PhysSvgDefaultWidthTmm = 1000;                // 100 mm
constexpr int PhysJfifUnitsOffset = 13;  // then the horizontal and vertical density, big-endian
constexpr char PhysJfifDotsPerCm = 2;
constexpr int32_t PhysJfifMaxDensity = 0xFFFF;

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

// The whole file is read and written anew through the save routine, so
// that a failed write leaves the picture as it was. Both densities get the
// value: the viewer measures with square pixels (its height follows the
// width by the pixel counts), and a vertical density left as it was would
// stretch the picture in every program that honours the header.
TWritePhysResult WritePhysicalSize(const QString& fileName, int32_t pictureWidth, double physWidthTmm)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return TWritePhysResult::WriteFailed;
    QByteArray bytes = file.readAll();
    file.close();
    // Only the JFIF segment has a density at these bytes; in any other
    // JPEG (Exif first) writing them would damage the file.
    if (!IsJfifHeader(bytes))
        return TWritePhysResult::NotJfif;
    if (!(physWidthTmm > 0) || pictureWidth <= 0)
        return TWritePhysResult::WriteFailed;
    const int32_t perCm =
        std::clamp(RoundFacsimile(pictureWidth * 100 / physWidthTmm), 1, PhysJfifMaxDensity);
    bytes[PhysJfifUnitsOffset] = PhysJfifDotsPerCm;
    for (const int offset : {PhysJfifUnitsOffset + 1, PhysJfifUnitsOffset + 3}) {
        bytes[offset] = char((perCm >> 8) & 0xFF);
        bytes[offset + 1] = char(perCm & 0xFF);
    }
    try {
        WriteExportFile(fileName, bytes);
    } catch (const EQrxError&) {
        return TWritePhysResult::WriteFailed;
    }
    return TWritePhysResult::Written;
}
