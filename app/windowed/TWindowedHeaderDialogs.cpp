/*
 * Hands the request to the header reference dialog and returns its result unchanged.
 */
#include "app/windowed/TWindowedHeaderDialogs.h"

#include "dialogs/headerreference/THeaderReferenceDlg.h"

bool TWindowedHeaderDialogs::HeaderReferenceDialog(QWidget* Owner, TDateiFormat& Format, QByteArray& Text)
{
    return ExecuteHeaderReferenceDlg(Owner, &Format, Text);
}
