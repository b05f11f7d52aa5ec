#include "app/windowed/TWindowedHeaderDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"

bool TWindowedHeaderDialogs::HeaderReferenceDialog(QWidget* Owner, TDateiFormat& Format, QByteArray& Text)
{
    return ExecuteHeaderReferenceDlg(Owner, &Format, Text);
}
