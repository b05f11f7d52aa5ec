/*
 * Computes the mark font's height, negated and rounded: 211.67 units at scale 1 give -212.
 */
#include "platform/draw/TGlobalDrawObjects.h"

#include <cmath>

TFontKey TGlobalDrawObjects::MarkFont(double scale) const
{
    TFontKey font;
    font.FaceName = QStringLiteral("Arial");
    const double units = 6.0 * 2540.0 / 72.0 * (scale > 0 ? scale : 1.0);
    font.Height = -int32_t(std::lround(units));
    return font;
}
