/*
 * Tracks the list, hover, focus and Esc of a combo box to set its width and to report how a
 * selection ended. Opening the list sets FDropped; closing it either ends a cancelled selection at
 * once or leaves the end pending until an activation or a queued call settles it. FOversize
 * records whether the extra width is applied, so that widening and narrowing stay paired.
 */
#include "editor/TSpeedCombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {
constexpr uint32_t HoverDelayMs = 500;
}

TSpeedCombobox::TSpeedCombobox(QWidget* parent)
    : QComboBox(parent), FHoverTimer(NewTimer(HoverDelayMs, [this] {
          // Stopped at its first tick, so each Start widens the box at most once.
          FHoverTimer->Stop();
          ToOversize = true;
          Widen();
      }))
{
    // Key presses in the open list go to the view and not to the box, so Esc has to be caught
    // there.
    view()->installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { SelEndOK(); });
}

TSpeedCombobox::~TSpeedCombobox() = default;

void TSpeedCombobox::showPopup()
{
    FDropped = true;
    if (!OffsetOnMouseOver || ToOversize)
        Widen();
    Captured = false;
    QComboBox::showPopup();
}

// Qt tells an item taken only after the list has closed, so a close that
// no activation follows is a cancel; Esc is known at once.
void TSpeedCombobox::hidePopup()
{
    QComboBox::hidePopup();
    // A hide without a preceding showPopup must not report an end.
    if (!FDropped)
        return;
    FDropped = false;
    if (!OffsetOnMouseOver)
        Narrow();
    if (ISCancelled) {
        SelEndCancel();
        return;
    }
    FEndPending = true;
    // The queued call runs only after control returns to the event loop. An activation arriving
    // before that clears FEndPending through SelEndOK, and the call then does nothing.
    QMetaObject::invokeMethod(this, &TSpeedCombobox::EndPendingAsCancel, Qt::QueuedConnection);
}

void TSpeedCombobox::EndPendingAsCancel()
{
    if (FEndPending)
        SelEndCancel();
}

void TSpeedCombobox::SelEndOK()
{
    FEndPending = false;
    // Cancelled has already emitted OnSelEnd, so only the item is put back.
    if (ISCancelled) {
        setCurrentIndex(SItemIndex);
        return;
    }
    emit OnSelEnd();
    emit OnSelEndOK();
}

void TSpeedCombobox::SelEndCancel()
{
    FEndPending = false;
    if (!ISCancelled)
        emit OnSelEnd();
    else
        setCurrentIndex(SItemIndex);
}

void TSpeedCombobox::Cancelled()
{
    ISCancelled = true;
    emit OnSelEnd();
}

void TSpeedCombobox::focusInEvent(QFocusEvent* event)
{
    SItemIndex = currentIndex();
    ISCancelled = false;
    if (OffsetOnMouseOver) {
        BringToFront();
        Widen();
    }
    QComboBox::focusInEvent(event);
}

void TSpeedCombobox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (OffsetOnMouseOver && !FDropped && !underMouse())
        Narrow();
}

void TSpeedCombobox::enterEvent(QEnterEvent* event)
{
    QComboBox::enterEvent(event);
    if (!OffsetOnMouseOver)
        return;
    Captured = true;
    BringToFront();
    if (!hasFocus())
        FHoverTimer->Start();
}

void TSpeedCombobox::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    Captured = false;
    FHoverTimer->Stop();
    if (OffsetOnMouseOver && !hasFocus() && !FDropped) {
        ToOversize = false;
        Narrow();
    }
}

void TSpeedCombobox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Cancelled();
        return;
    }
    // Plain Down opens the list instead of stepping to the next item.
    if (event->key() == Qt::Key_Down && !FDropped && event->modifiers() == Qt::NoModifier) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// While the list is open it has the keyboard.
bool TSpeedCombobox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        Cancelled();
    return QComboBox::eventFilter(watched, event);
}

void TSpeedCombobox::Widen()
{
    // The extra width is added once: 100 with an offset of 40 becomes 140, and a second call
    // changes nothing. Narrow subtracts the current WidthOffSet, so it must not change while the
    // box is widened.
    if (FOversize || WidthOffSet <= 0)
        return;
    FOversize = true;
    ToOversize = false;
    resize(width() + WidthOffSet, height());
}

void TSpeedCombobox::Narrow()
{
    if (!FOversize)
        return;
    FOversize = false;
    resize(width() - WidthOffSet, height());
}

void TSpeedCombobox::BringToFront()
{
    if (WidthOffSet > 0)
        raise();
}
