/*
 * Shows one fixed information box with an OK button.
 */
#include "resources/NotAvailable.h"

#include "platform/TUserInteraction.h"

void SayNotAvailable()
{
    ResMessageBox(NotAvailableTextId, NotAvailableCaptionId, MsgBox::Ok | MsgBox::IconInformation);
}
