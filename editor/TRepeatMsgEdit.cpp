/*
 * Loads a macro if no messages are held, then reports playability.
 */
#include "editor/TRepeatMsg.h"

bool TRepeatMsg::Edit(QWidget* AOwner)
{
    if (FMsgs.empty())
        LoadMacro(QString());
    return CanPlay();
}
