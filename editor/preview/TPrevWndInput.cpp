// What the print preview does with keys, the wheel, the mouse and its
// popup menu.
#include "editor/preview/TPrevWnd.h"

#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/preview/PreviewZoom.h"
#include "print/arrange/TPrintOuts.h"
#include "print/pages/TDateiPrint.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// With Num Lock on, the keypad sends digit codes, told from the top digit row only by the keypad
// modifier; a plain 9 in the top row must not turn the page.
bool Keypad(const QKeyEvent& e, int Key)
{
    return e.key() == Key && (e.modifiers() & Qt::KeypadModifier) != 0;
}

}  // namespace

// Moves one bar by a signed number of pixels and stops at its ends: value 30 with Delta -50 gives
// 0.
void TPrevWnd::ScrollBy(Qt::Orientation O, int32_t Delta)
{
    QScrollBar* bar = O == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    bar->setValue(std::clamp(bar->value() + Delta, 0, bar->maximum()));
}

void TPrevWnd::keyPressEvent(QKeyEvent* event)
{
    if (FClosed)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool control = (mods & Qt::ControlModifier) != 0;
    // Ctrl or Shift turns the arrow step into a whole viewport width or height.
    const bool wide = control || (mods & Qt::ShiftModifier) != 0;
    const QSize client = viewport()->size();
    const int32_t stepX = wide ? client.width() : PreviewZoom::ScrollStep;
    const int32_t stepY = wide ? client.height() : PreviewZoom::ScrollStep;
    const QKeyEvent& e = *event;
    // The order matters: the Ctrl tests for End and Home stand before the plain ones, which would
    // otherwise catch those keys first. Shift+End has no test of its own and acts as End.
    if (e.key() == Qt::Key_Escape)
        PrepareClose();
    else if (e.key() == Qt::Key_PageUp || Keypad(e, Qt::Key_9))
        PreviousPage();
    else if (e.key() == Qt::Key_PageDown || Keypad(e, Qt::Key_3))
        NextPage();
    else if (e.key() == Qt::Key_End && control) {
        // Ctrl+End goes by text position, not by page number: five before the last position, or 0
        // in a shorter text. With no print-out or no document the key is consumed without effect.
        TDCFile* text = FPO->nPO() > 0 && FPO->PO(1).Datei() != nullptr ? FPO->PO(1).Datei()->TxtFile() : nullptr;
        if (text != nullptr)
            GotoSelection(std::max(text->PosLast() - 5, 0));
    } else if (e.key() == Qt::Key_End)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    else if (e.key() == Qt::Key_Home && control)
        GotoPage(1);
    else if (e.key() == Qt::Key_Home)
        verticalScrollBar()->setValue(0);
    else if (e.key() == Qt::Key_Left || Keypad(e, Qt::Key_4))
        ScrollBy(Qt::Horizontal, -stepX);
    else if (e.key() == Qt::Key_Right || Keypad(e, Qt::Key_6))
        ScrollBy(Qt::Horizontal, stepX);
    else if (e.key() == Qt::Key_Up || Keypad(e, Qt::Key_8))
        ScrollBy(Qt::Vertical, -stepY);
    else if (e.key() == Qt::Key_Down || Keypad(e, Qt::Key_2))
        ScrollBy(Qt::Vertical, stepY);
    else {
        // Returns before accept(), so the base class alone decides whether an unknown key is
        // passed on.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPrevWnd::wheelEvent(QWheelEvent* event)
{
    if (FClosed)
        return;
    const QPoint angle = event->angleDelta();
    // The horizontal angle counts only when there is no vertical one.
    const int32_t delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    // Zooming uses just the sign, one step per event at the pointer. Scrolling negates the angle,
    // so +120 lowers the bar's value by 120.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) != 0)
        ZoomAt(delta > 0 ? 1 : -1, event->position().toPoint());
    else
        ScrollBy((mods & Qt::ShiftModifier) != 0 ? Qt::Horizontal : Qt::Vertical, -delta);
    event->accept();
}

void TPrevWnd::mousePressEvent(QMouseEvent* event)
{
    // A drag starts only when at least one bar has somewhere to go.
    const bool scrolls = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
    if (FClosed || event->button() != Qt::LeftButton || !scrolls) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // An x of 0 or more marks a running drag. Pointer and bar values are both kept from the press
    // and stay fixed until release.
    FDragPt = event->position().toPoint();
    FDragScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    UpdateCursor();
    event->accept();
}

void TPrevWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragPt.x() < 0) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Reckoned from the press, so rounding or clamping never adds up. Pressed at x 200 with the
    // bar at 50, a move to 180 gives 70: the page follows the pointer.
    const QPoint to = FDragScroll + FDragPt - event->position().toPoint();
    horizontalScrollBar()->setValue(to.x());
    verticalScrollBar()->setValue(to.y());
    event->accept();
}

void TPrevWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && FDragPt.x() >= 0) {
        // The negative x alone ends the drag; releasing another button leaves it running.
        FDragPt.setX(-1);
        UpdateCursor();
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Qt sends the second press here instead of to mousePressEvent, so it starts no drag. Plain zooms
// in, Shift or Ctrl zooms out.
void TPrevWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (FClosed)
        return;
    const bool out = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    ZoomAt(out ? -1 : 1, event->position().toPoint());
    event->accept();
}

// Built on the first call and reused; the window is its parent and frees it.
QMenu* TPrevWnd::PopupMenu()
{
    if (FPopup != nullptr)
        return FPopup;
    FPopup = new QMenu(this);
    auto add = [this](const char* name, const QString& caption, const QString& hint, auto handler) {
        QAction* action = FPopup->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
        action->setStatusTip(hint);
        return action;
    };
    add("MINextPage", QStringLiteral("Next page"), QStringLiteral("Next Page"), [this] { NextPage(); });
    add("MIPreviousPage", QStringLiteral("Previous page"), QStringLiteral("Previous Page"), [this] { PreviousPage(); });
    add("MIGoto", QStringLiteral("Go to..."), QString(), [this] { GotoPagePopup(); })->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    add("MIHyphenate", QStringLiteral("Hyphenate..."), QString(), [this] { PerformCommand(CmHyphenation, 0); });
    add("MIClose", QStringLiteral("Close print preview"), QStringLiteral("Close"), [this] { PrepareClose(); });
    return FPopup;
}

void TPrevWnd::contextMenuEvent(QContextMenuEvent* event)
{
    if (FClosed)
        return;
    // popup() returns at once, so the chosen handler runs later from the event loop.
    PopupMenu()->popup(event->globalPos());
    event->accept();
}
