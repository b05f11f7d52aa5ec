// Performing a recorded message on a window.
#include "editor/window/TCommandTarget.h"
#include "editor/macros/MacroIds.h"
#include "editor/window/TDChild.h"
#include "editor/macros/TMacroMsg.h"
#include "editor/macros/TMacroState.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/Errors.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace MacroIds;

namespace {

// The active MDI child, a document window or any other.
QWidget* ActiveChild(TWindowHost& host)
{
    if (QMdiArea* area = host.MdiArea())
        if (QMdiSubWindow* sub = area->activeSubWindow())
            return sub->widget();
    return host.ActiveDChild();
}

QWidget* TargetWindow(TWindowHost& host, int32_t Exec)
{
    QWidget* target = Exec == 2 ? host.CommandTarget() : nullptr;
    return target != nullptr ? target : ActiveChild(host);
}

// Straight to the handler, not through the event queue: a pass of a macro
// runs without waiting for anything.
void SendToWindow(QWidget& target, const TMacroMsg& M, const TMacroValue& value)
{
    if (auto* child = dynamic_cast<TDChild*>(&target)) {
        switch (M.Msg()) {
        case MsgKeyDown:
            child->KeyDown(int32_t(M.WParam()), value.ShiftState);
            return;
        case MsgChar:
            child->WMChar(M.WParam(), value.ShiftState);
            return;
        case MsgInsertString:
            child->InputWideString(value.Text);
            return;
        default:
            break;
        }
    }
    if (TCommandTarget* commands = CommandTargetOf(&target))
        commands->PerformMessage(M.Msg(), M.WParam(), value.LParam);
}

class TExecutingScope {
public:
    TExecutingScope() : FWas(MacroState().MacroExecuting) { MacroState().MacroExecuting = true; }
    ~TExecutingScope()
    {
        if (!FWas)
            MacroState().MacroExecuting = false;
    }
    TExecutingScope(const TExecutingScope&) = delete;
    TExecutingScope& operator=(const TExecutingScope&) = delete;

private:
    bool FWas;
};

}  // namespace

void TMacroMsg::DoRepeat(int32_t Exec) const
{
    TWindowHost* host = TWindowHost::Current();
    QPointer<QWidget> target = host == nullptr ? nullptr : TargetWindow(*host, Exec);
    if (target == nullptr)
        return;
    {
        TExecutingScope executing;
        TMacroValue value;
        MakeValue(value);
        if (Typ() == rm_ShiftState)
            MacroState().MacroShiftState = value.ShiftState;
        SendToWindow(*target, *this, value);
    }
    if (TDChild* active = host->ActiveDChild()) {
        active->PaintPending();
        active->SetCaretToActPos(true, false);
    }
}

void TMacroMsg::Execute(const QStringList& Msgs)
{
    for (const QString& line : Msgs) {
        // Every character outside ASCII travels as its code escape: through
        // the legacy code page a Greek text would arrive as "?", and a line
        // mixing that code page with UTF-8 could not be read back.
        try {
            *this = TMacroMsg(ToCodeEscapedText(line));
        } catch (const ESilentAbort&) {
            continue;
        }
        // Texts are kept as UTF-8 with the escapes resolved.
        if (Typ() != rm_None)
            FData = StoreEightBitText(FData);
        DoRepeat(0);
    }
}
