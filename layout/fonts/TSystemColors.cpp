/*
 * Reads system colours from a palette on each call, so a palette change shows at the next query; a
 * Palette function, when set, takes precedence over the application's.
 */
#include "layout/fonts/TSystemColors.h"

#include "platform/TAppContext.h"

#include <QGuiApplication>

namespace {

QPalette CurrentPalette()
{
    return qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
}

}  // namespace

TColorRef TSystemColors::WindowText() const
{
    return ColorRefOf((Palette ? Palette() : CurrentPalette()).color(QPalette::Active, QPalette::WindowText));
}

TColorRef TSystemColors::Window() const
{
    return ColorRefOf((Palette ? Palette() : CurrentPalette()).color(QPalette::Active, QPalette::Window));
}

TSystemColors& SystemColors()
{
    return TAppContext::Current().Global<TSystemColors>();
}

TColorRef ColorRefOf(const QColor& color)
{
    const QRgb rgb = color.rgb();
    // QRgb has blue in its low byte, so the channels are rebuilt in reverse: red 0x11, green 0x22,
    // blue 0x33 give 0x332211. Alpha is dropped.
    return TColorRef(qRed(rgb)) | TColorRef(qGreen(rgb)) << 8 | TColorRef(qBlue(rgb)) << 16;
}

TColorRef TSystemColors::GrayText() const
{
    return ColorRefOf((Palette ? Palette() : CurrentPalette()).color(QPalette::Disabled, QPalette::Text));
}
