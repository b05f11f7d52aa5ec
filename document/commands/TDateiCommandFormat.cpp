/*
 * Runs the format and sigla dialogs and refreshes the document afterwards; an accepted format also
 * sets an undo step and marks the document dirty.
 */
#include "document/TDatei.h"

#include "document/seams/TDocumentCommandHost.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/format/TDateiFormat.h"
#include "document/text/store/TUndoSteps.h"

bool TDatei::M_Format(TDChildBas* AWnd)
{
    if (!DocumentDialogs().ExecuteFormatDlg(AWnd, *Format, Beschreibung))
        return false;
    SetUndo(TUndoSteps::DocumentFormat, false);
    IsDirty = true;
    Update();
    OnFormatChange();
    return true;
}

void TDatei::M_Sigla()
{
    // Only a negative result skips the refresh; zero does not.
    if (DocumentDialogs().ExecuteSiglaEditDlg(*Format, true) < 0)
        return;
    DocumentCommandHost().UpdateToolbar(*this, true);
    Update();
}
