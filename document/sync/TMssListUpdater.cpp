#include "document/sync/TMssListUpdater.h"

#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// The tag of the first entry at or after From whose word is at least W;
// the part's end when there is none.
int32_t FirstEntryFrom(TAppFile& part, TDatei& D, int32_t From, int32_t W)
{
    for (int32_t p = part.Search(From, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
        TAppEintrag E;
        if (part.ReadEintrag(p, E, nullptr) && D.CorrectWort(E.W1) >= W)
            return p;
    }
    return part.PosLast();
}

bool AnyPartRecordsSources(const TDateiFormat& format)
{
    for (int32_t i = 1; i <= format.nApp(); ++i)
        if (format.AppFile(i)->GetMssListe() != 0)
            return true;
    return false;
}

}  // namespace

TMssListUpdater::TMssListUpdater(TDatei& AD) : D(AD)
{
    const TDateiFormat& format = *D.Format;
    ML.resize(size_t(format.nApp()));
    if (ML.empty() || AnyPartRecordsSources(format))
        return;
    for (const TSiglum& siglum : format.Sigla)
        UniteBlockMss(ML[0].H, siglum.Mss);
}

// The witnesses that begin at W1 are present there, those that end at W1
// are closed on the next call only: the stored position stays before the
// entries of W1, whose openings alone are applied now.
void TMssListUpdater::Update(int32_t W1)
{
    W1 = std::max(W1, 0);
    Q_ASSERT(W1 >= FLastWord);
    FLastWord = W1;
    for (size_t i = 0; i < ML.size(); ++i) {
        TAppFile& part = *D.Format->AppFile(int32_t(i) + 1);
        if (part.GetMssListe() == 0)
            continue;
        TPartList& list = ML[i];
        int32_t n = 0;
        const int32_t atWord = FirstEntryFrom(part, D, list.A, W1);
        part.UpdateMssList(list.A, atWord, list.H, n, false);
        list.A = atWord;
        part.UpdateMssList(atWord, FirstEntryFrom(part, D, atWord, W1 + 1), list.H, n, true);
    }
    FnSum = -1;
}

const std::vector<TBlockMs>& TMssListUpdater::Sum()
{
    if (FnSum < 0) {
        FSum.clear();
        for (const TPartList& list : ML)
            if (!list.H.empty())
                UniteBlockMss(FSum, list.H);
        FnSum = int32_t(FSum.size());
    }
    return FSum;
}
