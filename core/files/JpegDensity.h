#pragma once

#include <QString>

// Pixels per tenth of a millimetre from the JFIF header of a JPEG file;
// 0.27 (about 69 dpi) when the file is not JFIF, gives no density or cannot
// be read.
double GetJpegPixelsPerTmm(const QString& fileName);
