/*
 * Turns caret places into client points and sends synthetic mouse events straight to a window's
 * client widget; a test passes the point from WindowedCaretPoint on to WindowedClick or
 * WindowedMouse.
 */
#include "tests/app/windowed/WindowedTextSupport.h"

#include "document/text/part/TDCFile.h"
#include "editor/window/TCaret.h"
#include "editor/window/TDChild.h"

#include <QApplication>
#include <QMouseEvent>

QByteArray WindowedPartBody(TDChild& W)
{
    TDCFile& F = W.Part();
    QByteArray text = F.GetAnsiString(1, F.PosLast() - 1);
    while (text.endsWith('\x01'))
        text.chop(1);
    return text;
}

QPoint WindowedCaretPoint(TDChild& W, int32_t pos)
{
    // Moves the window's own caret there with no mark, so calling this gives up an existing
    // selection.
    W.SetCaretMark(pos, -1);
    QPoint p;
    int32_t h = 0;
    W.GetCaret().GetPos(&p, &h);
    return QPoint(p.x(), p.y() + h / 2);
}

void WindowedMouse(TDChild& W, QEvent::Type type, QPoint p)
{
    // Qt reports the buttons still down after the event: none on a release, the left one on a
    // move, which makes it a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(W.Client()->mapToGlobal(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(W.Client(), &e);
}

void WindowedClick(TDChild& W, QPoint p)
{
    WindowedMouse(W, QEvent::MouseButtonPress, p);
    WindowedMouse(W, QEvent::MouseButtonRelease, p);
}
