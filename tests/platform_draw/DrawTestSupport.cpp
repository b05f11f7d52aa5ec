#include "DrawTestSupport.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <cmath>

void PrepareDrawTests()
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_platform_draw";
        static char* argv[] = {name, nullptr};
        // Never freed: tearing Qt down after the tests' statics are gone
        // crashes, and a static pointer keeps it reachable for the leak check.
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        Q_UNUSED(app);
    }
}

void SetUpHundredthsOfMm(TDeviceContext& dc, double scale)
{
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
