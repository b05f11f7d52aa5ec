#pragma once

#include "layout/fonts/FontObjects.h"

class TDeviceContext;
struct TFormatPageNr;

// The font object of the page numbers for dc: the page numbers' character
// format (completed by the default format where it leaves fields unset) at
// 100 %. The caller owns it.
TFontHandle GetPageNrFont(const TFormatPageNr& pageNr, TDeviceContext& dc);
