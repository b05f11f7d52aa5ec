#include "app/windowed/TWindowedTextOpsDialogs.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/sigla/TSiglaChoiceDlg.h"
#include "dialogs/sortparagraphs/TSortParagraphsDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/window/TDChild.h"
#include "print/manager/TPOManager.h"
#include "print/pages/TDateiPrint.h"

#include <QApplication>

std::unique_ptr<TSortChoice> TWindowedTextOpsDialogs::SortParagraphs(TDChild& W)
{
    return ExecuteSortParagraphsDlg(&W, W.Document());
}

// The scale dialog belongs to the window the command came from, the
// active one.
bool TWindowedTextOpsDialogs::ScaleObject(TQRXObjRef& Ref)
{
    return ExecuteOLEScaleDlg(QApplication::activeWindow(), Ref);
}

bool TWindowedTextOpsDialogs::ChooseSigla(TDChild& W, std::vector<uint8_t>& Chosen)
{
    TDatei* D = W.Document();
    if (D == nullptr || D->Format == nullptr || D->Format->nSigla() == 0)
        return false;
    return ExecuteSiglaChoiceDlg(&W, D->Format->Sigla, Chosen);
}

THeaderRefs* TWindowedTextOpsDialogs::ExistingHeaderRefs(TDatei& D)
{
    TPOManager* manager = TPOManager::Installed();
    TDateiPrint* layout = manager != nullptr ? manager->GetExistingDateiPrint(&D) : nullptr;
    return layout != nullptr ? &layout->HeaderRefs() : nullptr;
}
