#include "app/mainwindow/ChildGeometry.h"

#include <algorithm>

QRect KeepWithinRect(const QRect& f, const QRect& rest)
{
    const int restRight = rest.x() + rest.width();
    const int restBottom = rest.y() + rest.height();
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
        if (clientSize.width() < size.width())
            size.setWidth(rest.width());
        if (clientSize.height() < size.height())
            size.setHeight(rest.height());
    }
    return QRect(stored.topLeft(), size);
}

QRect FitWindowBounds(int left, int top, int right, int bottom, const QRect& screen)
{
    const int width = std::min(right - left, screen.width());
    const int height = std::min(bottom - top, screen.height());
    const int x = std::clamp(left, screen.x(), screen.x() + screen.width() - width);
    const int y = std::clamp(top, screen.y(), screen.y() + screen.height() - height);
    return QRect(x, y, width, height);
}
