#include "app/windowed/TWindowedTextOpsDialogs.h"

#include "dialogs/alternates/TAlternatesDlg.h"
#include "dialogs/headerreference/THeaderReferenceDlg.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/sortparagraphs/TSortParagraphsDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/sigla/TSiglaDlg.h"
#include "editor/window/TDChild.h"
#include "print/manager/TPOManager.h"
#include "print/pages/TDateiPrint.h"
#include "platform/Errors.h"

#include <QApplication>

#include <algorithm>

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

// One sigla window at a time: a window left open from before gives way to
// the modal one.
bool TWindowedTextOpsDialogs::ChooseSigla(TDChild& W, std::vector<uint8_t>& Chosen)
{
    TDatei* D = W.Document();
    if (D == nullptr || D->Format == nullptr || D->Format->nSigla() == 0)
        return false;
    if (TSiglaDlg* open = TSiglaDlg::Current())
        open->close();
    std::vector<uint8_t> sel(size_t(D->Format->nSigla()), 0);
    auto* window = new TSiglaDlg(W.window(), D->Format.get(), &sel);
    if (!window->ExecuteModal() || std::find(sel.begin(), sel.end(), 1) == sel.end())
        return false;
    Chosen = sel;
    return true;
}

bool TWindowedTextOpsDialogs::ShowSiglaWindow(TDChild& W)
{
    TDatei* D = W.Document();
    if (D == nullptr || D->Format == nullptr)
        return false;
    TSiglaDlg* window = TSiglaDlg::Current();
    if (window == nullptr)
        window = new TSiglaDlg(W.window(), D->Format.get(), nullptr);
    else
        window->NeueSiglen(D->Format.get(), false);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// The pop-up opens at the caret's place on the screen; a character
// without alternates to offer ends it silently (after its beep).
std::optional<int32_t> TWindowedTextOpsDialogs::ChooseAlternate(TDChild& W, const QString& Text, QPoint At,
                                                                 const TSchrift& Schrift, int32_t Kind)
{
    int32_t chosen = 0;
    try {
        if (!ExecuteAlternatesDlg(&W, W.Client()->mapToGlobal(At), Schrift, Text, Kind, chosen))
            return std::nullopt;
    } catch (const ESilentAbort&) {
        return std::nullopt;
    }
    return chosen;
}

// A run that makes no field leaves the field as it is rather than
// deleting it.
std::optional<QByteArray> TWindowedTextOpsDialogs::HeaderReference(TDChild& W, const QByteArray& Params)
{
    TDatei* D = W.Document();
    QByteArray result = Params;
    if (!ExecuteHeaderReferenceDlg(&W, D != nullptr ? D->Format.get() : nullptr, result) || result.isEmpty())
        return std::nullopt;
    return result;
}

THeaderRefs* TWindowedTextOpsDialogs::ExistingHeaderRefs(TDatei& D)
{
    TPOManager* manager = TPOManager::Installed();
    TDateiPrint* layout = manager != nullptr ? manager->GetExistingDateiPrint(&D) : nullptr;
    return layout != nullptr ? &layout->HeaderRefs() : nullptr;
}
