/*
 * Creates the dialog under the window's top-level parent, and anew if the QPointer has gone null.
 */
#include "dialogs/paragraphnumbers/TWindowedParagraphNumbersDialog.h"

#include "dialogs/paragraphnumbers/TParagraphNrsDlg.h"
#include "editor/window/TDChild.h"

bool TWindowedParagraphNumbersDialog::Execute(TDChild& W)
{
    if (FDlg.isNull())
        FDlg = new TParagraphNrsDlg(W.window());
    return FDlg->MyShowModal(W) == QDialog::Accepted;
}
