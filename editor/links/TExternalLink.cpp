/*
 * Ctrl+click and the menu command both lead to Follow, which runs the FindTarget of the concrete
 * link and turns an EQrxError into a message box, so that exception stops here on either path.
 */
#include "editor/links/TExternalLink.h"

#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

bool TExternalLink::Click(Qt::KeyboardModifiers Shift)
{
    if (!(Shift & Qt::ControlModifier))
        return false;
    Follow();
    return true;
}

bool TExternalLink::Follow()
{
    try {
        return FindTarget();
    } catch (const EQrxError& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), QStringLiteral("Error"),
                                               MsgBox::Ok | MsgBox::IconError);
        return false;
    }
}

int32_t TExternalLink::Perform(int32_t Msg)
{
    if (Msg != ObjectMenuCommands::FindCrossReference)
        return TTextField::Perform(Msg);
    // The result of Follow is dropped: the command counts as handled even when the target could
    // not be shown.
    Follow();
    return 1;
}

bool TExternalLink::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{ObjectMenuCommands::FindCrossReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}
