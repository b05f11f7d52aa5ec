#include "dialogs/headerreference/THeaderReferenceDlg.h"
#include "dialogs/launchers/RunModal.h"

bool ExecuteHeaderReferenceDlg(QWidget* Owner, TDateiFormat* Format, QByteArray& Res)
{
    // The dialog empties Res at once; a cancelled run leaves it so.
    return RunModal<THeaderReferenceDlg>(Owner, Format, Res);
}
