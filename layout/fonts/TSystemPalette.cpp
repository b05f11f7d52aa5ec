/*
 * Turns palette entries into colour values: each query asks the Palette function if one is set,
 * else the application, and nothing is cached between calls.
 */
#include "layout/fonts/TSystemPalette.h"

#include "platform/TAppContext.h"

#include <QGuiApplication>

namespace {

QPalette CurrentPalette()
{
    return qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
}

}  // namespace

TColorRef TSystemPalette::WindowText() const
{
    return ColorRefOf((Palette ? Palette() : CurrentPalette()).color(QPalette::Active, QPalette::WindowText));
}

TColorRef TSystemPalette::Window() const
{
    return ColorRefOf((Palette ? Palette() : CurrentPalette()).color(QPalette::Active, QPalette::Window));
}

TSystemPalette& SystemColors()
{
    return TAppContext::Current().Global<TSystemPalette>();
}

TColorRef ColorRefOf(const QColor& color)
{
    const QRgb rgb = color.rgb();
    // The result has red where QRgb has blue: pure red, 0xFF0000 in QRgb's colour bits, becomes
    // 0x0000FF. Alpha is left out.
    return TColorRef(qRed(rgb)) | TColorRef(qGreen(rgb)) << 8 | TColorRef(qBlue(rgb)) << 16;
}

TColorRef TSystemPalette::GrayText() const
{
    return ColorRefOf((Palette ? Palette() : CurrentPalette()).color(QPalette::Disabled, QPalette::Text));
}
