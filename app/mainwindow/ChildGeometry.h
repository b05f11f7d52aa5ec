#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

// Placement rules for the main window and its child windows, free of
// widgets so they can be checked directly. Rectangles are in pixels; a
// rectangle's right and bottom edges are left + width and top + height.

// f moved so it lies inside rest: top at most rest's bottom - f's height
// and then at least 0, likewise left.
QRect KeepWithinRect(const QRect& f, const QRect& rest);

// Where a child stored as stored opens: none (the default position) when
// stored lies far off to the left (left <= -10000) or is no wider than 20.
// Otherwise stored, cut to rest's size where the client area is smaller
// than the child, unless the main window is maximised and built.
std::optional<QRect> AccomodatedChildRect(const QRect& stored, const QSize& clientSize, const QSize& rest,
                                          bool cutToClient);

// The main window's stored bounds fitted to the screen: width and height at
// most the screen's, then left and top moved so the window lies on it.
QRect FitWindowBounds(int left, int top, int right, int bottom, const QRect& screen);

// Whether a window that says it is maximised really fills the screen. Without
// a window manager the state is only a wish: the window keeps the size it
// had or is given, and that size is what must be stored.
bool FillsScreen(const QRect& frame, const QRect& screen);

// count cascaded windows inside area: each a step further right and down
// from the one before, all of one size (three quarters of the area, as a new
// window opens); where the next step would leave the area, the row of steps
// starts again at the top left.
std::vector<QRect> CascadeRects(int32_t count, const QRect& area, int step);
