// The road map of a critical apparatus part: made on first use, kept in
// step with the entries that change.
#include "document/text/entries/TAppFile.h"

#include "document/text/part/TDChildBas.h"
#include "document/text/entries/TFrmRoadmap.h"

void TAppFile::OpenRoadmap()
{
    if (!Roadmap.Wnd)
        Roadmap.Wnd = TFrmRoadmap::Create(*this);
    if (!Roadmap.Wnd)
        return;
    Roadmap.Wnd->Show();
    if (Wnd == nullptr)
        return;
    int32_t W1 = 0, W2 = 0;
    GetSynchronize(Wnd->PosAtCaret(), -1, W1, W2);
    Roadmap.Wnd->Synchronize(W1, -1, false);
}

void TAppFile::NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TAppNotFile::NotifyBeforeInsert(N, M, lPC, PC);
    if (Roadmap.Wnd)
        Roadmap.Wnd->ChangeWord(GetRelevantWord(std::max(N, 0)));
}

void TAppFile::ChangeWords(std::span<const TChangeWord> CW, int32_t Typ, int32_t Nr)
{
    TAppNotFile::ChangeWords(CW, Typ, Nr);
    if (!CW.empty() && Roadmap.Wnd)
        Roadmap.Wnd->ChangeWord(CW.front().W1);
}
