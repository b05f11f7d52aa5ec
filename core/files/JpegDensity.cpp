#include "core/files/JpegDensity.h"

#include <QFile>

namespace {

constexpr double DefaultPixelsPerTmm = 0.27;

// Offsets in a JFIF file: SOI, the APP0 marker and its length come first.
constexpr int IdentifierOffset = 6;  // "JFIF\0"
constexpr int UnitsOffset = 13;      // 1 dots per inch, 2 dots per cm
constexpr int DensityOffset = 14;    // horizontal density, big-endian
constexpr int HeaderBytes = 18;

}  // namespace

bool IsJfifHeader(const QByteArray& header)
{
    return header.size() >= HeaderBytes && header.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4)) &&
           header.mid(IdentifierOffset, 5) == QByteArray("JFIF\0", 5);
}

double GetJpegPixelsPerTmm(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return DefaultPixelsPerTmm;
    const QByteArray header = file.read(HeaderBytes);
    // Without the JFIF segment first the bytes are no density: an Exif
    // file keeps other data there.
    if (!IsJfifHeader(header))
        return DefaultPixelsPerTmm;
    const int density = uint8_t(header[DensityOffset]) << 8 | uint8_t(header[DensityOffset + 1]);
    if (density <= 0)
        return DefaultPixelsPerTmm;
    switch (header[UnitsOffset]) {
    case 1: return density / 254.0;
    case 2: return density / 100.0;
    default: return DefaultPixelsPerTmm;
    }
}
