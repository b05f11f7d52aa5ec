#pragma once

#include <QByteArray>
#include <QString>

// Pixels per tenth of a millimetre from the JFIF header of a JPEG file;
// 0.27 (about 69 dpi) when the file is not JFIF, gives no density or cannot
// be read.
double GetJpegPixelsPerTmm(const QString& fileName);

// The first 18 bytes of a file start a JPEG whose first segment is the JFIF
// header (FF D8 FF E0, then "JFIF" and a zero byte at 6 to 10): only then
// do bytes 13 to 17 hold the density.
bool IsJfifHeader(const QByteArray& header);
