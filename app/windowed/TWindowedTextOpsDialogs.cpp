#include "app/windowed/TWindowedTextOpsDialogs.h"

#include "dialogs/sigla/TSiglaChoiceDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/window/TDChild.h"
#include "print/manager/TPOManager.h"
#include "print/pages/TDateiPrint.h"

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
