/*
 * Qt's drag events on a control are turned into calls of the adapter's phase methods. The event
 * filter translates actions, keys and position, the adapter passes them to Drop_Logic for the
 * effect and to Drop_Feedback for the display, and Answer gives the result back to Qt. The effect
 * travels in one variable: allowed effects on the way in, the chosen one on the way out.
 */
#include "editor/clipboard/TWQDropAppInterface.h"

#include <QDropEvent>
#include <QWidget>

namespace {

uint32_t EffectsOf(Qt::DropActions actions)
{
    uint32_t effects = DropEffect::None;
    if (actions & Qt::CopyAction)
        effects |= DropEffect::Copy;
    if (actions & Qt::MoveAction)
        effects |= DropEffect::Move;
    if (actions & Qt::LinkAction)
        effects |= DropEffect::Link;
    return effects;
}

// With several bits set move wins over copy and copy over link: 3 gives a move.
Qt::DropAction ActionOf(uint32_t effect)
{
    if (effect & DropEffect::Move)
        return Qt::MoveAction;
    if (effect & DropEffect::Copy)
        return Qt::CopyAction;
    if (effect & DropEffect::Link)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

uint32_t KeysOf(const QDropEvent& e)
{
    uint32_t keys = 0;
    if (e.buttons() & Qt::LeftButton)
        keys |= DragKeys::LeftButton;
    if (e.modifiers() & Qt::ShiftModifier)
        keys |= DragKeys::Shift;
    if (e.modifiers() & Qt::ControlModifier)
        keys |= DragKeys::Ctrl;
    return keys;
}

// An event without an effect is refused: the window system shows the
// no-drop cursor.
void Answer(QDropEvent& e, uint32_t effect)
{
    if (effect == DropEffect::None) {
        e.ignore();
        return;
    }
    // The action is set before accepting, so the drag source learns what was chosen, for instance
    // that it has to delete after a move.
    e.setDropAction(ActionOf(effect));
    e.accept();
}

}  // namespace

TWQDropTarget::TWQDropTarget(QWidget& AWinControl, TWQDropAppInterface& app)
    : FDropWinControl(AWinControl), FDropAppInterface(app)
{
    FDropWinControl.installEventFilter(this);
}

TWQDropTarget::~TWQDropTarget()
{
    // The control is used here once more, so it must outlive the target.
    FDropWinControl.removeEventFilter(this);
}

bool TWQDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &FDropWinControl)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Enter and move events derive from QDropEvent, so one cast serves all three. The leave
        // event does not and has a case of its own.
        auto& e = static_cast<QDropEvent&>(*event);
        uint32_t effect = EffectsOf(e.possibleActions());
        const QPoint pt = FDropWinControl.mapToGlobal(e.position().toPoint());
        // While disabled the adapter is not called, and the allowed effects must be overwritten or
        // Answer would accept the drag.
        if (!Enable)
            effect = DropEffect::None;
        else if (event->type() == QEvent::DragEnter)
            FDropAppInterface.DragEnter(e.mimeData(), KeysOf(e), pt, effect);
        else if (event->type() == QEvent::DragMove)
            FDropAppInterface.DragOver(KeysOf(e), pt, effect);
        else
            FDropAppInterface.Drop(e.mimeData(), KeysOf(e), pt, effect);
        // A drag refused at its entry is not heard of again until it
        // enters anew: the data cannot change on the way.
        Answer(e, effect);
        // The event ends here; the control's own drag handlers do not see it.
        return true;
    }
    // Passed on even while disabled, so that feedback shown earlier is removed.
    case QEvent::DragLeave: FDropAppInterface.DragLeave(); return true;
    default: return false;
    }
}

TWQDropAppInterface::TWQDropAppInterface(QWidget* AOwner) : FOwnerForm(AOwner)
{
}

TWQDropAppInterface::~TWQDropAppInterface() = default;

bool TWQDropAppInterface::DropTarget_Create(QWidget& AWinControl, bool Reg)
{
    FDropTarget = std::make_unique<TWQDropTarget>(AWinControl, *this);
    // Reg false leaves the control's setting as it is; it does not switch drops off.
    if (Reg)
        AWinControl.setAcceptDrops(true);
    return true;
}

void TWQDropAppInterface::DragEnter(const QMimeData* dataObj, uint32_t grfKeyState, QPoint pt, uint32_t& dwEffect)
{
    dwEffect = Drop_Logic(ddp_DragEnter, dataObj, grfKeyState, dwEffect, pt);
    if (dwEffect != DropEffect::None)
        Drop_Feedback(ddp_DragEnter, pt, dwEffect);
}

void TWQDropAppInterface::DragOver(uint32_t grfKeyState, QPoint pt, uint32_t& dwEffect)
{
    // No data comes with a move, so a subclass must remember from the enter phase whether it can
    // use the data.
    dwEffect = Drop_Logic(ddp_DragOver, nullptr, grfKeyState, dwEffect, pt);
    if (dwEffect != DropEffect::None)
        Drop_Feedback(ddp_DragOver, pt, dwEffect);
}

void TWQDropAppInterface::DragLeave()
{
    Drop_Feedback(ddp_DragLeave, QPoint(), DropEffect::None);
}

void TWQDropAppInterface::Drop(const QMimeData* dataObj, uint32_t grfKeyState, QPoint pt, uint32_t& dwEffect)
{
    dwEffect = Drop_Logic(ddp_Drop, dataObj, grfKeyState, dwEffect, pt);
    // Called even without an effect, since a refused drop must also take the feedback away.
    Drop_Feedback(ddp_Drop, pt, dwEffect);
}

// Default: the first allowed of move, copy, link. Ctrl+Shift asks for a
// link, Shift for a move, Ctrl for a copy; a request that is not allowed
// gives none when strict, else the default.
uint32_t TWQDropAppInterface::Drop_StdEffect(uint32_t grfKeyState, uint32_t dwEffectsAllowed, bool Strict)
{
    uint32_t fallback = DropEffect::None;
    // The order of this list is the preference: with copy and link allowed (5), copy becomes the
    // fallback.
    for (const uint32_t e : {DropEffect::Move, DropEffect::Copy, DropEffect::Link})
        if (fallback == DropEffect::None && (dwEffectsAllowed & e))
            fallback = e;
    const bool shift = grfKeyState & DragKeys::Shift;
    const bool ctrl = grfKeyState & DragKeys::Ctrl;
    // With copy and move allowed (3), Ctrl gives copy. Ctrl+Shift asks for a link, which is
    // missing: none when strict, else the fallback, move.
    const uint32_t request = shift && ctrl ? DropEffect::Link
                             : shift       ? DropEffect::Move
                             : ctrl        ? DropEffect::Copy
                                           : DropEffect::None;
    if (request == DropEffect::None)
        return fallback;
    if (dwEffectsAllowed & request)
        return request;
    return Strict ? DropEffect::None : fallback;
}

// The base ignores the data and the point, so a subclass that is choosy must override this.
uint32_t TWQDropAppInterface::Drop_Logic(Tddp, const QMimeData*, uint32_t grfKeyState, uint32_t EffectsAllowed, QPoint)
{
    return Drop_StdEffect(grfKeyState, EffectsAllowed, true);
}

void TWQDropAppInterface::Drop_Feedback(Tddp phase, QPoint, uint32_t dwEffect)
{
    if (!FDropTarget)
        return;
    QWidget& control = FDropTarget->DropWinControl();
    // Moves change nothing. The flag lets a leave or drop restore the palette only after an enter
    // has saved one.
    if (phase == ddp_DragEnter && dwEffect != DropEffect::None) {
        FDrop_ColorSave = control.palette();
        QPalette lime = FDrop_ColorSave;
        lime.setColor(control.backgroundRole(), Qt::green);
        control.setPalette(lime);
        FDrop_FeedbackOn = true;
    } else if ((phase == ddp_DragLeave || phase == ddp_Drop) && FDrop_FeedbackOn) {
        control.setPalette(FDrop_ColorSave);
        FDrop_FeedbackOn = false;
    }
}
