/*
 * Works out where a new MDI child opens and puts it there. PlaceAtDefaultRect counts the area's
 * other sub-windows as the cascade index, takes the step from the widget style and hands both to
 * DefaultChildRect.
 */
#include "editor/toolwindows/ChildPlacement.h"

#include "editor/toolwindows/TWindowSnapper.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

QRect DefaultChildRect(const QRect& workspace, int32_t index, const QSize& size, int step)
{
    const QSize fitted = size.boundedTo(workspace.size()).expandedTo(QSize(1, 1));
    const int room = std::min(workspace.width() - fitted.width(), workspace.height() - fitted.height());
    // Room 150 and step 30 give 6 places, so index 7 wraps to place 1, an offset of 30. A step of
    // 0 or less keeps one place.
    const int places = step > 0 ? room / step + 1 : 1;
    const int offset = (std::max(index, 0) % places) * step;
    return QRect(workspace.topLeft() + QPoint(offset, offset), fitted);
}

QSize DefaultChildSize(const QRect& workspace)
{
    return QSize(workspace.width() * 3 / 4, workspace.height() * 3 / 4).expandedTo(QSize(1, 1));
}

// A step of a caption and a frame, so that each caption below stays in sight.
void PlaceAtDefaultRect(QMdiSubWindow& sub, const QRect& workspace, const QSize& size)
{
    QMdiArea* area = sub.mdiArea();
    int32_t others = 0;
    if (area != nullptr)
        for (const QMdiSubWindow* window : area->subWindowList())
            if (window != &sub)
                ++others;
    const QStyle* style = sub.style();
    const int step = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &sub) +
                     style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &sub);
    // Lives until setGeometry has returned, so a snapper on the sub-window takes the new place as
    // it is instead of snapping it.
    const TProgramPlacement placing;
    sub.setGeometry(DefaultChildRect(workspace, others, size.isEmpty() ? DefaultChildSize(workspace) : size, step));
}
