#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The visible top-level dialog of the class, if one is open.
template <class TDialog>
TDialog* OpenDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<TDialog*>(w); dialog != nullptr && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Acts on the dialog of the class once the modal loop that shows it runs;
// when it is missing, whatever dialog is open is rejected, so a test that
// runs a modal dialog cannot hang.
template <class TDialog>
void WhenOpen(std::function<void(TDialog&)> act)
{
    QTimer::singleShot(0, [act] {
        if (TDialog* dialog = OpenDialog<TDialog>()) {
            act(*dialog);
            return;
        }
        ADD_FAILURE() << "the dialog did not open";
        if (auto* other = OpenDialog<QDialog>())
            other->reject();
    });
}
