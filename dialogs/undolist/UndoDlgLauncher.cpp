#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/undolist/TUndoDlg.h"

// The undo list at Where, its top left: modal from the key, else open while
// the list button's mouse button is held, and freed when it closes.
void ExecuteUndoDlg(QWidget* Owner, QPoint Where, TDatei& D, bool Modal)
{
    const int32_t align = TPopupFrm::AlignTop | TPopupFrm::AlignLeft;
    if (Modal) {
        TUndoDlg dialog(Owner, Where, align, D);
        dialog.ShowModal();
        return;
    }
    auto* dialog = new TUndoDlg(Owner, Where, align, D);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
