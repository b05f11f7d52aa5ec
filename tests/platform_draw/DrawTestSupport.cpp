/*
 * Prepares the fonts, the application and the mapping that the drawing tests share.
 */
#include "DrawTestSupport.h"

#include "support/KeptApplication.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cmath>

void PrepareDrawTests()
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    KeepApplication();
}

void SetUpHundredthsOfMm(TDeviceContext& dc, double scale)
{
    // The mode goes first because text mode refuses extents. At 600 dpi and scale 1 the viewport
    // becomes 7740, so 2540 units span 600 pixels.
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * 32766 / 25.4 / 100 / scale)),
                      int32_t(std::lround(dc.DpiY() * 32766 / 25.4 / 100 / scale)));
}

TFontKey Font(const char* face, int32_t height, int32_t weight)
{
    TFontKey key;
    key.FaceName = QString::fromUtf8(face);
    key.Height = height;
    key.Weight = weight;
    return key;
}
