#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>

class QMdiSubWindow;

// Where a child window of the workspace opens when nothing is stored for
// it. Rectangles are in the workspace's pixels.

// The index-th place of a cascade from the workspace's top left, each a
// step further right and down, for a window of size (fitted into the
// workspace); where that place would leave the workspace, the cascade
// starts again at the top left.
QRect DefaultChildRect(const QRect& workspace, int32_t index, const QSize& size, int step);

// The size a window opens with when it has none of its own: three quarters
// of the workspace each way.
QSize DefaultChildSize(const QRect& workspace);

// Puts a window just added to its MDI area at the next place of the
// cascade, counted by the windows already there, with size (the default
// size when empty).
void PlaceAtDefaultRect(QMdiSubWindow& sub, const QRect& workspace, const QSize& size = QSize());
