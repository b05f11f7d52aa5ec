#include "document/TDatei.h"

#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"

#include <algorithm>

namespace {

// The apparatus parts that keep a running witness list.
std::vector<TAppFile*> ListingParts(TDateiFormat& f)
{
    std::vector<TAppFile*> parts;
    for (int32_t j = 1; j <= f.nApp(); ++j)
        if (TAppFile* part = f.AppFile(j); part != nullptr && part->GetMssListe() != 0)
            parts.push_back(part);
    return parts;
}

}  // namespace

// Witnesses opening at W count as present there, and those closing at W
// are still present: the step over word W applies only the openings.
bool TDatei::GetPresentMss(int32_t W, std::vector<TBlockMs>& Mss)
{
    Mss.clear();
    const std::vector<TAppFile*> parts = ListingParts(*Format);
    for (TAppFile* part : parts) {
        std::vector<TBlockMs> list;
        int32_t n = 0;
        const int32_t atW = part->GetSynchronizePos(W);
        part->UpdateMssList(0, atW, list, n, false);
        part->UpdateMssList(atW, part->GetSynchronizePos(W + 1), list, n, true);
        list.resize(size_t(std::clamp<int32_t>(n, 0, int32_t(list.size()))));
        UniteBlockMss(Mss, list);
    }
    if (parts.empty())
        for (const TSiglum& siglum : Format->Sigla)
            UniteBlockMss(Mss, siglum.Mss);
    return !Mss.empty();
}

void TDatei::UpdatePresentMss(int32_t W1, int32_t W2, std::vector<TBlockMs>& Mss)
{
    int32_t n = int32_t(Mss.size());
    for (TAppFile* part : ListingParts(*Format)) {
        const int32_t from = W1 == 0 ? 0 : part->GetSynchronizePos(W1);
        part->UpdateMssList(from, part->GetSynchronizePos(W2), Mss, n, false);
    }
    Mss.resize(size_t(std::clamp<int32_t>(n, 0, int32_t(Mss.size()))));
}
