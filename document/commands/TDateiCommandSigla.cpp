#include "document/TDatei.h"

#include "core/witnesses/WitnessLists.h"
#include "document/seams/TDocumentDialogs.h"
#include "document/undo/TUndoSigla.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"

#include <algorithm>

namespace {

// The titles of the progress shown while the parts rewrite their blocks.
enum : int32_t { ttResolving = 12, ttBuilding = 13, ttDeleting = 14 };

// Sigla modes of the rewritten blocks.
enum : int32_t { smSingle = 0, smNoGroups = 1, smGroups = 2 };

// Every apparatus part rewrites its witness blocks; the first part that
// fails (it has told the user) ends the walk.
bool RewriteAllBlocks(TDateiFormat& f, int32_t Titel, int32_t Sigla)
{
    for (int32_t j = 1; j <= f.nApp(); ++j)
        if (TAppFile* part = f.AppFile(j); part != nullptr && !part->MssGruppen(Titel, Sigla))
            return false;
    return true;
}

void RemoveWitnesses(std::vector<TMs>& list, const std::vector<TMs>& gone)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const TMs& ms) {
                                  return std::any_of(gone.begin(), gone.end(), [&](const TMs& g) {
                                      return IsSameWitness(ms.Ms, ms.Attr, g.Ms, g.Attr);
                                  });
                              }),
               list.end());
}

// Sigla exist from here on, even when a part fails on the way.
bool BuildSiglaGroups(TDatei& D, int32_t Sigla, int32_t Step)
{
    if (D.Format->SiglaSecurity)
        return true;
    D.Format->SiglaVorhanden = true;
    if (!RewriteAllBlocks(*D.Format, ttBuilding, Sigla))
        return false;
    D.Update();
    D.SetUndo(Step, false);
    return true;
}

}  // namespace

bool TDatei::M_SiglaAufloesen()
{
    if (Format->SiglaSecurity)
        return true;
    if (!RewriteAllBlocks(*Format, ttResolving, smSingle))
        return false;
    Format->SiglaVorhanden = false;
    Update();
    SetUndo(TUndoSteps::ResolveSigla, false);
    return true;
}

bool TDatei::M_SiglaBilden()
{
    return BuildSiglaGroups(*this, smGroups, TUndoSteps::BuildSigla);
}

bool TDatei::M_SiglaEinzeln()
{
    return BuildSiglaGroups(*this, smNoGroups, TUndoSteps::BuildSiglaNoGroups);
}

// Every part re-renders its sigla; the first part that fails has reported
// its error, and no step closes over a half-refreshed document.
bool TDatei::M_SiglaRefresh()
{
    if (!Format->SiglaVorhanden)
        return true;
    for (int32_t i = 0; i < Format->DCFileCount(); ++i)
        if (TDCFile* part = Format->DCFile(i); part != nullptr && !part->RefreshSigla())
            return false;
    Update();
    SetUndo(TUndoSteps::RefreshSigla, false);
    return true;
}

// The sigla lose the witnesses under an undo record of their own, so that
// undoing the command brings back the sigla together with the entries.
void TDatei::M_DeleteMss()
{
    std::vector<TMs> gone;
    if (!DocumentDialogs().ExecuteDeleteMssDlg(*this, gone) || gone.empty())
        return;
    const std::vector<TBlockMs> blocks = MsArrayToBlockMs(gone);
    for (int32_t j = 1; j <= Format->nApp(); ++j)
        if (TAppFile* part = Format->AppFile(j))
            part->MssGruppen(ttDeleting, Format->SiglaVorhanden ? smGroups : smSingle, blocks, int32_t(blocks.size()));
    auto undo = std::make_unique<TUndoSigla>();
    undo->Prepare1(*Format);
    for (TSiglum& siglum : Format->Sigla)
        RemoveWitnesses(siglum.Mss, gone);
    undo->Prepare2(*Format);
    if (HasUndos())
        AddUndo(std::move(undo));
    IsDirty = true;
    Update();
}
