/*
 * Answers questions about a document's parts by walking the lists its format holds. Apparatus and
 * notes count from 1, the general part list from 0, and a slot may be null, so each walk tests for
 * it. Format itself must exist before any of these calls.
 */
#include "document/TDatei.h"

#include "document/seams/TDocumentDialogs.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/part/TPartEnvironment.h"

namespace {

// Appends to T without clearing it, so what the caller already holds there is passed on to each
// part.
void ForEachPart(TDatei& D, void (TDCFile::*collect)(std::vector<int32_t>&), std::vector<int32_t>& T)
{
    for (int32_t i = 0; i < D.Format->DCFileCount(); ++i)
        if (TDCFile* part = D.Format->DCFile(i))
            (part->*collect)(T);
}

}  // namespace

// A critical part whose window is active answers at once; otherwise one
// critical part, or the only part, is the answer, and the user picks among
// several when asked.
TAppFile* TDatei::GetCriticus(bool Ask)
{
    // F is the fallback: part 1 until the first critical part replaces it. With parts 2 and 3
    // critical and neither active, K ends at 2 and F is part 2; without Ask that is the answer,
    // with Ask a choice of 3 gives part 3 and a choice below 1 gives part 2.
    TAppFile* F = Format->AppFile(1);
    int32_t K = 0;
    TDChildBas* active = TPartEnvironment::Current().ActiveWindow();
    for (int32_t j = 1; j <= Format->nApp(); ++j) {
        TAppFile* part = Format->AppFile(j);
        if (part == nullptr || part->GetCriticus() == 0)
            continue;
        if (++K == 1)
            F = part;
        // The null test keeps a part without a window from matching when no window is active.
        if (part->Wnd != nullptr && part->Wnd == active)
            return part;
    }
    if (K == 1 || (K == 0 && Format->nApp() <= 1) || !Ask)
        return F;
    const int32_t n = DocumentDialogs().ExecuteAppNotNrDlg(Format->nApp(), 3);
    TAppFile* chosen = n >= 1 ? Format->AppFile(n) : nullptr;
    return chosen != nullptr ? chosen : F;
}

// The lowest-numbered match wins; null when no notes part has this purpose.
TNotFile* TDatei::GetNotesOfPurpose(uint8_t Purpose)
{
    for (int32_t n = 1; n <= Format->nNot(); ++n)
        if (TNotFile* part = Format->NotFile(n); part != nullptr && part->Purpose == Purpose)
            return part;
    return nullptr;
}

bool TDatei::HasMssList()
{
    for (int32_t j = 1; j <= Format->nApp(); ++j)
        if (TAppFile* part = Format->AppFile(j); part != nullptr && part->GetMssListe() != 0)
            return true;
    return false;
}

void TDatei::GetUsedTemplates(std::vector<int32_t>& T)
{
    ForEachPart(*this, &TDCFile::GetUsedTemplates, T);
}

void TDatei::GetUsedFontTemplates(std::vector<int32_t>& T)
{
    ForEachPart(*this, &TDCFile::GetUsedFontTemplates, T);
}

void TDatei::GetUsedMargTemplates(std::vector<int32_t>& T)
{
    ForEachPart(*this, &TDCFile::GetUsedMargTemplates, T);
}
