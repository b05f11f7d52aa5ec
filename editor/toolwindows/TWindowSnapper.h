#pragma once

#include "platform/TRect.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Snaps a window to the edges of the MDI area and of its other document
// windows once it has been moved or sized (Qt reports a move or resize
// after the fact, so the window is put right afterwards). Document windows
// are snapped in the area's coordinates; a floating tool window is taken
// into them and back. The snap distance is the preference
// "Preferences"/"SnapWindows" in pixels. It belongs to its window.
class TWindowSnapper : public QObject {
    Q_OBJECT
public:
    TWindowSnapper(QWidget* window, QMdiArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Snap();
    QRect AreaRect() const;  // the window in the area's coordinates
    void PlaceAt(const QRect& rect);

    QWidget* FWindow;          // the owner
    QPointer<QMdiArea> FArea;  // may go first
    QRect FLast;               // where the window was after the last snap
    bool FPlacing = false;
};

// While one lives, moves and sizes are the program's own placements (a
// stored rectangle, keeping a window within the area): they are not snapped.
class TProgramPlacement {
public:
    TProgramPlacement();
    ~TProgramPlacement();
    TProgramPlacement(const TProgramPlacement&) = delete;
    TProgramPlacement& operator=(const TProgramPlacement&) = delete;
    static bool Active();
};

// The one call that gives a document window its snapping.
void InstallWindowSnapping(QMdiSubWindow* window);
// The same for a floating tool window beside the MDI area; nothing where
// the program cannot place top-level windows (Wayland).
void InstallToolWindowSnapping(QWidget* toolWindow, QMdiArea* area);
// The preference "Preferences"/"SnapWindows".
int32_t SnapDistance();
