/*
 * Computes window rectangles from plain numbers, keeping no state. Stored bounds are checked, cut
 * or moved to fit the space given, and new windows are laid out in steps.
 */
#include "app/mainwindow/ChildGeometry.h"

#include "editor/toolwindows/ChildPlacement.h"

#include <algorithm>

QRect KeepWithinRect(const QRect& f, const QRect& rest)
{
    // Added up by hand because QRect::right() is one less than x + width.
    const int restRight = rest.x() + rest.width();
    const int restBottom = rest.y() + rest.height();
    // The lower bound is applied last, so a rectangle too tall for rest ends at 0. With y 500,
    // height 400 and a bottom of 600, top becomes 200.
    const int top = std::max(std::min(f.y(), restBottom - f.height()), 0);
    const int left = std::max(std::min(f.x(), restRight - f.width()), 0);
    return QRect(left, top, f.width(), f.height());
}

std::optional<QRect> AccomodatedChildRect(const QRect& stored, const QSize& clientSize, const QSize& rest,
                                          bool cutToClient)
{
    if (stored.x() <= -10000 || stored.width() <= 20)
        return std::nullopt;
    QSize size = stored.size();
    if (cutToClient) {
        // The client area decides whether to cut, but rest gives the new size: stored 1000, client
        // 800 and rest 780 give 780.
        if (clientSize.width() < size.width())
            size.setWidth(rest.width());
        if (clientSize.height() < size.height())
            size.setHeight(rest.height());
    }
    return QRect(stored.topLeft(), size);
}

QRect FitWindowBounds(int left, int top, int right, int bottom, const QRect& screen)
{
    // Size is limited first; std::clamp below needs an upper bound not under its lower one.
    const int width = std::min(right - left, screen.width());
    const int height = std::min(bottom - top, screen.height());
    const int x = std::clamp(left, screen.x(), screen.x() + screen.width() - width);
    const int y = std::clamp(top, screen.y(), screen.y() + screen.height() - height);
    return QRect(x, y, width, height);
}

// A window manager may leave a little of the screen to its panels and
// frames; a sixteenth of either side is far less than any window the user
// sized by hand would miss.
bool FillsScreen(const QRect& frame, const QRect& screen)
{
    // Multiplied out to stay in whole numbers: on a 1920 wide screen, 1800 passes and 1799 fails.
    return frame.width() * 16 >= screen.width() * 15 && frame.height() * 16 >= screen.height() * 15;
}

std::vector<QRect> CascadeRects(int32_t count, const QRect& area, int step)
{
    std::vector<QRect> rects;
    for (int32_t i = 0; i < count; ++i)
        rects.push_back(DefaultChildRect(area, i, DefaultChildSize(area), step));
    return rects;
}
