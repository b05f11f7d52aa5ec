#pragma once

#include <QByteArray>
#include <QSize>
#include <cstdint>

// What the program reads of Windows metafiles itself, without drawing
// them: the size they state and an equation editor's baseline comment.

// The escape record of the equation editor ("MathType", a 16-bit 0, then
// the value v): the offset below the baseline in tenths of a point,
// v × 10 / 16. 0 when a WMF (with or without its placeable header) holds
// no such record or cannot be read.
int32_t WmfMathTypeOffset(const QByteArray& wmf);

// The stated size in hundredths of a millimetre: an EMF's frame, a
// placeable WMF's box over its units per inch; empty when none is stated.
QSize MetafileSizeHmm(const QByteArray& bytes);

// Whether the bytes (or the extension) are a Windows metafile.
bool IsMetafile(const QByteArray& bytes);
