#pragma once

#include "platform/draw/TDrawObjects.h"

#include <QPalette>
#include <functional>

// The system's colours, read from a palette: the GUI application's, or
// Qt's default palette when there is none. Tests give a palette of their
// own. One global object of the application context (SystemColors()).
struct TSystemPalette {
    std::function<QPalette()> Palette;

    TColorRef WindowText() const;
    TColorRef Window() const;
    TColorRef GrayText() const;  // text of disabled controls
};

TSystemPalette& SystemColors();
// A colour as a Windows colour value: red in the low byte.
TColorRef ColorRefOf(const QColor& color);
