#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <utility>

// A launched dialog, owned by Owner and freed when it closes; whether it
// ended with OK.
template <class TDialog, class... TArgs>
bool RunModal(QWidget* owner, TArgs&&... args)
{
    QPointer<TDialog> dialog = new TDialog(owner, std::forward<TArgs>(args)...);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec() == QDialog::Accepted;
}
