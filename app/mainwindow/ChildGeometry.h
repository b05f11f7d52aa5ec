#pragma once

#include <QRect>
#include <QSize>
#include <optional>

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
