#pragma once

#include "witnesses/facsimile/PictureFiles.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The physical size of a facsimile picture, in tenths of a millimetre.

// Pixels per tenth of a millimetre of a file: a JPEG's JFIF density (0.27
// when it has none), an SVG's rendered width over its width attribute,
// 96 dots per inch for everything else.
double PicturePixelsPerTmm(TPictureKind kind, const QString& fileName, int32_t pictureWidth);
// An SVG's: renderedWidth over the first width attribute read as a CSS
// length (100 mm when it is not one); 0 when the width reads as 0.
double SvgPixelsPerTmm(const QByteArray& svgData, int32_t renderedWidth);
// The picture's width in tenths of a millimetre; 0 (no physical size)
// without a usable density.
double PhysWidthTmmOf(TPictureKind kind, const QString& fileName, int32_t pictureWidth);

enum class TWritePhysResult { Written, NotJfif, WriteFailed };
// Writes the density of physWidthTmm for a picture pictureWidth pixels wide
// into the JFIF header of fileName: units 2 (dots per cm) and the same
// horizontal and vertical density (square pixels). The file is replaced
// whole or, when it cannot be written, left as it was; a file whose first
// segment is not JFIF is left untouched.
TWritePhysResult WritePhysicalSize(const QString& fileName, int32_t pictureWidth, double physWidthTmm);
