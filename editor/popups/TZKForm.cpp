#include "editor/popups/TZKForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

TZKForm::TZKForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
}

void TZKForm::Center(const QPoint& pt)
{
    const QSize screen = ScreenSize();
    move(KeepInside(pt.x() - width() / 2, screen.width() - width()),
         KeepInside(pt.y() - height() / 2, screen.height() - height()));
}

QRect TZKForm::NormalPosition() const
{
    return (isMinimized() || isMaximized()) ? normalGeometry() : geometry();
}

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// Smaller than 0 wins over the limit: a form larger than the screen keeps
// its top-left corner on it.
int KeepInside(int v, int limit)
{
    return std::max(std::min(v, limit), 0);
}
