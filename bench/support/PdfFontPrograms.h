#pragma once

#include <QByteArray>
#include <cstdint>

// The sizes of the font programs embedded in a PDF, decoded; Fonts gets
// their number.
int64_t FontProgramBytes(const QByteArray& Pdf, int32_t& Fonts);
