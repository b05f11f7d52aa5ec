#include "DrawTestSupport.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <memory>

void PrepareDrawTests()
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_platform_draw";
        static char* argv[] = {name, nullptr};
        static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    }
}

void SetUpHundredthsOfMm(TDeviceContext& dc, double scale)
{
    dc.SetMapMode(TDcMapping::TMode::Isotropic);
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
