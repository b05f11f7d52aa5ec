/*
 * Keeps one owner widget in the current application context: a TBoxOwner saves it, replaces it
 * unless given null, and puts it back on destruction, so nested objects must end in reverse order.
 */
#include "editor/popups/TBoxOwner.h"

#include "platform/TAppContext.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

struct TOwnerSlot {
    QPointer<QWidget> FOwner;
};

TOwnerSlot& Slot()
{
    return TAppContext::Current().Global<TOwnerSlot>();
}

}  // namespace

TBoxOwner::TBoxOwner(QWidget* owner) : FPrevious(Slot().FOwner)
{
    if (owner)
        Slot().FOwner = owner;
}

TBoxOwner::~TBoxOwner()
{
    Slot().FOwner = FPrevious;
}

QWidget* TBoxOwner::Current()
{
    if (QWidget* owner = Slot().FOwner)
        return owner->window();
    return QApplication::activeWindow();
}
