#pragma once

#include <QMdiSubWindow>

class QMdiArea;
class TDChild;

// The MDI frame of a document window: it draws the active-document frame
// (2 pixels in the palette's highlight colour) when several documents are
// open and its window belongs to the active one, and it relays the MDI
// area's activations to the windows, the one left first.
class TDChildFrame : public QMdiSubWindow {
public:
    explicit TDChildFrame(TDChild* child);

    TDChild* Child() const;
    // Relays the activations of area's sub-windows; once per area.
    static void WatchActivations(QMdiArea& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
};
