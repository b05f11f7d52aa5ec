/*
 * Finds the window that commands go to and remembers it between calls. A visible remembered window
 * wins; only without one is the focus examined and the memory updated.
 */
#include "app/mainwindow/CommandTarget.h"

#include "editor/window/TCommandTarget.h"
#include "app/mainwindow/TMainForm.h"

#include <QApplication>

TCommandTarget* CommandTargetOf(QWidget* widget)
{
    // A null widget gives null, so the active window can be passed unchecked.
    return dynamic_cast<TCommandTarget*>(widget);
}

QPointer<QWidget>& CommandTargetForm()
{
    static QPointer<QWidget> form;
    return form;
}

namespace {

bool HasFocus(QWidget* window)
{
    QWidget* focused = QApplication::focusWidget();
    // isAncestorOf is false for the window itself, hence the separate comparison.
    return focused != nullptr && (focused == window || window->isAncestorOf(focused));
}

}  // namespace

QWidget* GetCommandTarget()
{
    QPointer<QWidget>& remembered = CommandTargetForm();
    if (remembered && remembered->isVisible())
        return remembered;
    if (MainForm() != nullptr) {
        QWidget* child = MainForm()->ActiveMDIChild();
        if (child != nullptr && HasFocus(child)) {
            remembered = child;
            return child;
        }
    }
    QWidget* active = QApplication::activeWindow();
    TCommandTarget* target = CommandTargetOf(active);
    if (target != nullptr && target->IsToolWindow() && HasFocus(active)) {
        remembered = active;
        return active;
    }
    return remembered;
}
