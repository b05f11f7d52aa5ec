#pragma once

#include "platform/TTimer.h"

#include <QComboBox>
#include <cstdint>
#include <memory>

// A combo box that widens by WidthOffSet while its list is open (with
// OffsetOnMouseOver also while hovered, after 500 ms, or focused) and
// reports the end of a selection: OnSelEnd for every end, then OnSelEndOK
// when an item was taken. A selection ended with Esc returns to the item
// the box had when it got the focus.
class TSpeedCombobox : public QComboBox {
    Q_OBJECT
public:
    explicit TSpeedCombobox(QWidget* parent = nullptr);
    ~TSpeedCombobox() override;

    int WidthOffSet = 0;             // pixels added while widened
    bool OffsetOnMouseOver = false;  // widen on hover and focus too
    bool IsDropped() const { return FDropped; }
    bool Oversize() const { return FOversize; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void OnSelEnd();
    void OnSelEndOK();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Widen();
    void Narrow();
    void BringToFront();
    void Cancelled();
    void SelEndOK();
    void SelEndCancel();
    void EndPendingAsCancel();

    std::unique_ptr<TTimer> FHoverTimer;
    bool FDropped = false;
    bool Captured = false;     // the mouse is being watched for leaving
    bool FOversize = false;    // widened
    bool ToOversize = false;   // widen when the list opens
    bool ISCancelled = false;  // the selection was cancelled with Esc
    bool FEndPending = false;  // the list closed; OK or cancel not yet known
    int SItemIndex = -1;       // the item when the box got the focus
};
