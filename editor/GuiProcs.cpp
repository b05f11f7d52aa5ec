/*
 * Sets the third state on check boxes, shows a wait cursor on a control during work, and beeps.
 * Starting and ending busy work meet in one cursor stack held by the application context, so calls
 * must close in reverse order, even across different controls.
 */
#include "editor/GuiProcs.h"

#include "core/GeneralProcs.h"
#include "platform/TAppContext.h"

#include <QCheckBox>
#include <QCursor>
#include <QWidget>
#include <optional>
#include <vector>

namespace {

// One entry per open BeginBusyWindow: the control's own cursor, or none
// when it had no cursor of its own.
struct TCursorStack {
    std::vector<std::optional<QCursor>> FCursors;
};

TCursorStack& CursorStack()
{
    return TAppContext::Current().Global<TCursorStack>();
}

}  // namespace

bool SetCheckBoxesAllowGrayed(QWidget* control, bool onlyIndeterminate)
{
    bool any = false;
    for (QCheckBox* box : control->findChildren<QCheckBox*>()) {
        // A box now in the third state always keeps the permission, so none is left in a state it
        // may not have.
        const bool allow = !onlyIndeterminate || box->checkState() == Qt::PartiallyChecked;
        box->setTristate(allow);
        any = any || allow;
    }
    return any;
}

void BeginBusyWindow(QWidget* control)
{
    BeginBusy();
    // The cursor must be saved before it is replaced. cursor() alone would also report an
    // inherited one, hence the attribute test.
    CursorStack().FCursors.push_back(control->testAttribute(Qt::WA_SetCursor)
                                         ? std::optional<QCursor>(control->cursor())
                                         : std::nullopt);
    control->setCursor(Qt::WaitCursor);
}

void EndBusyWindow(QWidget* control)
{
    EndBusy();
    auto& cursors = CursorStack().FCursors;
    if (cursors.empty())
        return;
    const std::optional<QCursor> own = cursors.back();
    cursors.pop_back();
    if (own)
        control->setCursor(*own);
    else
        control->unsetCursor();
    // The control's cursor also becomes the screen's once nothing is busy.
    if (BusyCount() == 0) {
        // A control whose own cursor was already the wait cursor keeps the screen busy.
        const bool busy = own && own->shape() == Qt::WaitCursor;
        TAppContext::Current().UI().SetScreenCursor(busy ? TScreenCursor::Busy : TScreenCursor::Default);
    }
}

void PlayClickOff()
{
    TAppContext::Current().UI().Beep();
}
