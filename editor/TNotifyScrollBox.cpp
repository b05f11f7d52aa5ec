#include "editor/TNotifyScrollBox.h"

#include <QScrollBar>

TNotifyScrollBox::TNotifyScrollBox(QWidget* parent) : QScrollArea(parent)
{
    // Connected after the area's own handler, so they run once the contents have moved.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnHorzScroll(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnVertScroll(); });
}
