#pragma once

#include "platform/draw/TDrawObjects.h"
#include "platform/fonts/TFontKey.h"

// The drawing objects made once for the program run and shared by every
// drawing routine: the window-text colour, the light 3D brush, the grey
// patterned pens of the break and page marks, and the 6-point mark font.
// One global object of the application context; nothing changes them after
// start, so callers select them without copies of their own.
struct TGlobalDrawObjects {
    static constexpr TColorRef Grey = 0x808080;

    TColorRef WindowText = 0x000000;
    TColorRef Window = 0xFFFFFF;  // the window's background
    TBrush Light3D{false, 0xE3E3E3};
    TPen DashDotDotPen{TPenKind::DashDotDot, 0, Grey};
    TPen DashDotPen{TPenKind::DashDot, 0, Grey};
    TPen DashPen{TPenKind::Dash, 0, Grey};
    TPen DotPen{TPenKind::Dot, 0, Grey};

    // The mark font at 6 points for a device in logical units of 1/100 mm
    // divided by scale (6 pt = 211.7 units at scale 1).
    TFontKey MarkFont(double scale = 1.0) const;
};
