/*
 * Pushes tool windows off the caret. MoveToolWindowsFromCaret turns the caret point and each
 * visible window's frame into screen pixels, and ToolWindowTopFromCaret answers with a top, which
 * equals the old one when nothing has to move.
 */
#include "editor/toolwindows/MoveToolWindowsFromCaret.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int32_t BandMargin = 5;   // pixels around the caret
constexpr int32_t AboveGap = 10;    // between the window's bottom and the band
constexpr int32_t ScreenGap = 10;   // kept free at the screen's top

// Right and bottom are exclusive, so a window whose bottom equals the tested y does not hold it.
bool Contains(const TRect& r, int32_t x, int32_t y)
{
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

int32_t ToolWindowTopFromCaret(const TRect& window, int32_t caretX, int32_t caretTop, int32_t caretHeight,
                               int32_t screenHeight)
{
    const int32_t bandTop = caretTop - BandMargin;
    const int32_t bandBottom = caretTop + caretHeight + BandMargin;
    if (!Contains(window, caretX, bandTop) && !Contains(window, caretX, bandBottom))
        return window.Top;
    const int32_t height = window.Bottom - window.Top;
    if (bandBottom + height < screenHeight)
        return bandBottom;
    // With a caret top of 700, height 20, a 768 pixel screen and a window 100 high, below would
    // end at 825, so the window goes to 695 - 10 - 100 = 585.
    const int32_t above = bandTop - AboveGap - height;
    return above > ScreenGap || bandTop > screenHeight ? above : bandBottom;
}

void MoveToolWindowsFromCaret(QWidget* form, QPoint point, int32_t height, const QList<QWidget*>& tools)
{
    if (form == nullptr || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    const QPoint caret = form->mapToGlobal(point);
    const QScreen* screen = form->screen();
    const int32_t screenHeight = screen != nullptr ? screen->geometry().height() : 0;
    for (QWidget* tool : tools) {
        if (tool == nullptr || !tool->isVisible())
            continue;
        const QRect frame = tool->frameGeometry();
        // QRect's right() and bottom() lie one pixel inside, so the exclusive edges are built from
        // width and height.
        const TRect r{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
        const int32_t top = ToolWindowTopFromCaret(r, caret.x(), caret.y(), height, screenHeight);
        if (top != r.Top)
            tool->move(frame.left(), top);  // a move neither raises nor activates
    }
}
