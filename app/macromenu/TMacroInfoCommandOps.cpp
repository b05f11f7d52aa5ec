/*
 * Stores the given text in the macro server's QRXInfoText, replacing what it held.
 */
#include "app/macromenu/TMacroInfoCommandOps.h"

#include "app/macromenu/TQRXMacroServer.h"

void TMacroInfoCommandOps::SetInfoText(const QString& text)
{
    QRXInfoText() = text;
}
