/*
 * Watches a window's move and resize events and lines it up with the MDI area and the visible
 * children. The event filter calls Snap, which compares the current rectangle with FLast to learn
 * what was dragged, asks SnapWindowRect for the result and applies it through PlaceAt. Two guards
 * keep other changes out: FPlacing for the snapper's own, TProgramPlacement for those made by
 * code.
 */
#include "editor/toolwindows/TWindowSnapper.h"

#include "core/TPreferences.h"
#include "editor/toolwindows/SnapWindowRect.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Without the preference, windows snap within a few pixels.

TRect ToTRect(const QRect& r)
{
    // TRect's right is exclusive: a QRect at 0 with width 100 has right() 99 and becomes 0..100.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

bool CanPlaceTopLevelWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

int32_t SnapDistance()
{
    return Preferences().SnapWindows;
}

TWindowSnapper::TWindowSnapper(QWidget* window, QMdiArea* area)
    : QObject(window), FWindow(window), FArea(area)
{
    FLast = AreaRect();
    window->installEventFilter(this);
}

bool TWindowSnapper::eventFilter(QObject* watched, QEvent* event)
{
    // PlaceAt causes these events itself and would re-enter Snap without FPlacing.
    if (watched == FWindow && !FPlacing && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // A program placement still updates FLast, so the next drag is measured from the new
        // place.
        if (TProgramPlacement::Active())
            FLast = AreaRect();
        else
            Snap();
    }
    return false;
}

namespace {
// A count, not a flag, so nested placements stay active until the outermost object goes.
int ProgramPlacements = 0;
}

TProgramPlacement::TProgramPlacement()
{
    ++ProgramPlacements;
}

TProgramPlacement::~TProgramPlacement()
{
    --ProgramPlacements;
}

bool TProgramPlacement::Active()
{
    return ProgramPlacements > 0;
}

// Both kinds of window are given in the viewport's coordinates: a sub-window has them already, a
// top-level one is mapped from the screen with its frame.
QRect TWindowSnapper::AreaRect() const
{
    if (FArea == nullptr)
        return {};
    if (!FWindow->isWindow())
        return FWindow->geometry();
    const QRect frame = FWindow->frameGeometry();
    return QRect(FArea->viewport()->mapFromGlobal(frame.topLeft()), frame.size());
}

// The edges that changed since the last snap tell a move (same size) from
// a sizing and which handle is dragged.
void TWindowSnapper::Snap()
{
    if (FArea == nullptr || FWindow->isMinimized() || FWindow->isMaximized())
        return;
    const QRect now = AreaRect();
    const QRect last = FLast;
    FLast = now;
    if (now == last)
        return;
    const bool moving = now.size() == last.size();
    const bool left = now.left() != last.left(), right = now.right() != last.right();
    const bool top = now.top() != last.top(), bottom = now.bottom() != last.bottom();
    // If the left and bottom edges changed, this ends as BottomLeft. For a move the value does not
    // matter, as moving lets both edges of each axis snap.
    TSizingEdge sizing = TSizingEdge::Right;
    if (top)
        sizing = left ? TSizingEdge::TopLeft : right ? TSizingEdge::TopRight : TSizingEdge::Top;
    else if (bottom)
        sizing = left ? TSizingEdge::BottomLeft : right ? TSizingEdge::BottomRight : TSizingEdge::Bottom;
    else if (left)
        sizing = TSizingEdge::Left;

    std::vector<TRect> others;
    // Hidden and minimized children offer no lines. The window itself is left out because its own
    // edges would match at distance 0.
    for (QMdiSubWindow* child : FArea->subWindowList())
        if (child != FWindow && child->isVisible() && !child->isMinimized())
            others.push_back(ToTRect(child->geometry()));
    const TRect snapped = SnapWindowRect(ToTRect(now), moving, sizing, ToTRect(FArea->viewport()->rect()), others,
                                         SnapDistance());
    if (!(snapped == ToTRect(now)))
        PlaceAt(ToQRect(snapped));
}

void TWindowSnapper::PlaceAt(const QRect& rect)
{
    FPlacing = true;
    if (!FWindow->isWindow()) {
        FWindow->setGeometry(rect);
    } else {
        const QPoint global = FArea->viewport()->mapToGlobal(rect.topLeft());
        const QRect frame = FWindow->frameGeometry(), inner = FWindow->geometry();
        FWindow->move(global);
        // resize() takes the size without the frame: with a 320 pixel frame around 300, a target
        // of 330 becomes 310.
        FWindow->resize(rect.width() - (frame.width() - inner.width()), rect.height() - (frame.height() - inner.height()));
    }
    FPlacing = false;
    FLast = AreaRect();
}

void InstallWindowSnapping(QMdiSubWindow* window)
{
    // The snapper is a QObject child of the window and is freed with it.
    if (window != nullptr && window->mdiArea() != nullptr)
        new TWindowSnapper(window, window->mdiArea());
}

void InstallToolWindowSnapping(QWidget* toolWindow, QMdiArea* area)
{
    if (toolWindow != nullptr && area != nullptr && CanPlaceTopLevelWindows())
        new TWindowSnapper(toolWindow, area);
}
