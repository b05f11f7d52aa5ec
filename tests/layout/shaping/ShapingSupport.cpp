/*
 * Sets up what the shaping tests share: an application context on a fixed font configuration,
 * formats by family name, a metric device context, and facts fetched from a Python script. The
 * context has to exist before fonts are resolved or a device context is made, since both take the
 * font store from the current application context.
 */
#include "ShapingSupport.h"

#include "core/format/TFontList.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <cmath>

TShapingContext::TShapingContext()
{
    // The variable is set before the test context is built, so that fontconfig, when it starts up
    // under that context, reads the project's font set and not the system's.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
    FTest = std::make_unique<TTestContext>();
}

TSchrift TShapingContext::Format(const QString& family, int32_t deciPt)
{
    TSchrift s = DefaultSchrift;
    s.NID = int16_t(FontList().GetID(family));
    s.Size = deciPt;
    return s;
}

QString TShapingContext::FileOf(const QString& family)
{
    TFontKey key;
    key.FaceName = family;
    return TAppContext::Current().Global<TFontStore>().Resolve(key).File;
}

std::unique_ptr<TDeviceContext> TShapingContext::DeviceContext(TDrawTarget& target)
{
    auto dc = std::make_unique<TDeviceContext>(target, TAppContext::Current().Global<TFontStore>());
    dc->SetMapMode(TMappingMode::Isotropic);
    dc->SetWindowExt(32766, 32766);
    // Window and viewport describe the same length, 327.66 mm, in 1/100 mm and in pixels. At 300
    // dpi the viewport is 3870 pixels.
    dc->SetViewportExt(int32_t(std::lround(dc->DpiX() * 32766 / 25.4 / 100)),
                       int32_t(std::lround(dc->DpiY() * 32766 / 25.4 / 100)));
    dc->SetTextAlign(TDeviceContext::AlignBaseline | TDeviceContext::AlignUpdateCP);
    dc->SetBkMode(TDeviceContext::TBkMode::Transparent);
    return dc;
}

QString FontToolsFacts(const QStringList& arguments)
{
    // The fixed path is tried first, then whatever the search path offers. A run that fails,
    // crashes or exceeds 60 seconds leads to the next candidate, and after the last to an empty
    // string.
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess process;
        process.start(python, QStringList{TestData("shaping/ot_facts.py")} + arguments);
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    return {};
}
