/*
 * Holds the installed host and the default behaviour on its MDI area. Callers fetch the host with
 * Current() and pass it content widgets; SubWindowOf finds the frame around such a widget, since
 * activation and geometry belong to the sub-window.
 */
#include "editor/toolwindows/TWindowHost.h"

#include "editor/window/TDChild.h"
#include "editor/toolwindows/ChildPlacement.h"
#include "editor/toolwindows/TWindowSnapper.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

namespace {

TWindowHost*& InstalledHost()
{
    static TWindowHost* host = nullptr;
    return host;
}

// Starts with widget itself, so a sub-window passed in is its own answer; null for a widget
// outside any sub-window.
QMdiSubWindow* SubWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

}  // namespace

TWindowHost* TWindowHost::Current()
{
    return InstalledHost();
}

void TWindowHost::Install(TWindowHost* host)
{
    InstalledHost() = host;
}

void TWindowHost::SetInputFocus()
{
    QWidget* target = CommandTarget();
    if (target == nullptr)
        target = ActiveDChild();
    if (target != nullptr)
        target->setFocus();
}

QMdiSubWindow* TWindowHost::AddMDIChild(QWidget* child)
{
    QMdiSubWindow* sub = MdiArea()->addSubWindow(child);
    // The sub-window is already in the area's list here; PlaceAtDefaultRect leaves it out of its
    // count, so the first child gets place 0.
    PlaceAtDefaultRect(*sub, ClientRest());
    return sub;
}

void TWindowHost::ActivateMDIChild(QWidget* child)
{
    if (QMdiSubWindow* sub = SubWindowOf(child))
        MdiArea()->setActiveSubWindow(sub);
}

void TWindowHost::AccomodateChildPosition(QWidget* child, const QRect& r)
{
    QWidget* window = SubWindowOf(child) != nullptr ? SubWindowOf(child) : child;
    const TProgramPlacement placing;
    // A left of INT32_MIN or an invalid rectangle leaves the window where it is.
    if (r.left() != INT32_MIN && r.isValid())
        window->setGeometry(r);
}

QRect TWindowHost::ClientRest() const
{
    return QRect(QPoint(0, 0), MdiArea()->viewport()->size());
}

TDChild* TWindowHost::ActiveDChild() const
{
    QMdiSubWindow* sub = MdiArea()->activeSubWindow();
    // Null too when the active child holds some other kind of widget.
    return sub != nullptr ? dynamic_cast<TDChild*>(sub->widget()) : nullptr;
}

bool TWindowHost::PopupChildMenu(const QPoint& globalPos)
{
    QMenu* menu = ChildPopupMenu();
    if (menu == nullptr)
        return false;
    menu->popup(globalPos);
    return true;
}

int32_t TWindowHost::WheelScrollLines() const
{
    return QApplication::wheelScrollLines();
}
