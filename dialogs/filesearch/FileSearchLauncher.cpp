#include "dialogs/filesearch/TFileSearchDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/TQRXUnicodeEdit.h"

// The one file-search window: an open one is brought forward, else one is
// made (closing another find or replace window first).
QWidget* ShowFileSearchDlg(QWidget* Owner)
{
    TFileSearchDlg* window = TakeFindReplaceWnd<TFileSearchDlg>();
    if (window == nullptr)
        window = new TFileSearchDlg(Owner);
    window->show();
    window->raise();
    window->activateWindow();
    window->EFindWhat->setFocus();
    return window;
}

bool IsFileSearchDlg(const QWidget* Window)
{
    return qobject_cast<const TFileSearchDlg*>(Window) != nullptr;
}
