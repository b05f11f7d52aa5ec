// Making and freeing the layout of a group, and what it tells of itself.
#include "print/arrange/TPrintOuts.h"

#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pages/TDateiPrint.h"

#include <algorithm>
#include <limits>

TPrintOuts::TPrintOuts(TDatei* Datei, TPageLayoutSteps* Steps)
{
    AddPO(std::make_unique<TDateiPrint>(this, Datei, Steps));
    if (Datei->Format != nullptr && Datei->Format->FileCombination != 0) {
        std::vector<TDatei*> others;
        Datei->GetOpenCombFiles(others, false, true);
        for (TDatei* D : others)
            if (D != Datei)
                AddPO(std::make_unique<TDateiPrint>(this, D, Steps));
    }
    TakeFormatPageSize();
    GetNeed(false);
    FSeite = 1;
    ResetPages();
}

void TPrintOuts::TakeFormatPageSize()
{
    if (const TDateiFormat* F = MasterFormat()) {
        FSeitenBreite = F->PageFormat.GetWidth();
        SeitenHoehe = F->PageFormat.GetHeight();
    }
}

// Layouts go from the last to the first: a later document's layout may
// still read the master's while it goes.
TPrintOuts::~TPrintOuts()
{
    for (auto& P : FOwned)
        if (TDatei* D = P->Datei())
            D->PrintPrevWnd = nullptr;
    FPO.clear();
    while (!FOwned.empty())
        FOwned.pop_back();
}

void TPrintOuts::GetNeed(bool WithExternal)
{
    for (int32_t i = 1; i <= nPO(); ++i)
        if (TDatei* D = PO(i).Datei(); D != nullptr && D->Umbruch != nullptr)
            D->Umbruch->GetNeed(WithExternal);
}

// A document shares its line counts with its neighbour when either of the
// two asks for it, so that both count alike.
void TPrintOuts::UpdateShareLines()
{
    if (nPO() < 2)
        return;
    for (int32_t i = 1; i <= nPO(); ++i) {
        TDatei* D = PO(i).Datei();
        const TDateiFormat* own = Format(i);
        const TDateiFormat* next = i < nPO() ? Format(i + 1) : nullptr;
        if (D == nullptr || D->Umbruch == nullptr || own == nullptr)
            continue;
        auto either = [&](TEnumAssocOptions o) {
            return own->HasAssocOption(o) || (next != nullptr && next->HasAssocOption(o));
        };
        D->Umbruch->SetSharePageLines(either(aoSharePageLines));
        D->Umbruch->SetShareChapterLines(either(aoShareChapterLines));
    }
}

void TPrintOuts::PopIsLayouting()
{
    if (FIsLayouting > 0)
        --FIsLayouting;
}

uint8_t TPrintOuts::FileSync() const
{
    const TDateiFormat* F = MasterFormat();
    return F != nullptr ? F->FileSync : 0;
}

int32_t TPrintOuts::ValidHistory() const
{
    int32_t v = std::numeric_limits<int32_t>::max();
    for (int32_t i = 1; i <= nPO(); ++i)
        v = std::min(v, PO(i).ValidHistoryPages());
    return v;
}

bool TPrintOuts::IsValidHistory() const
{
    for (int32_t i = 1; i <= nPO(); ++i)
        if (!PO(i).HistoryAllValid())
            return false;
    return true;
}

bool TPrintOuts::HasNextPage() const
{
    for (int32_t i = 1; i <= nPO(); ++i)
        if (PO(i).HasNextPage)
            return true;
    return false;
}

int32_t TPrintOuts::ActPos1() const
{
    return nPO() > 0 ? PO(1).StBActPos() : 0;
}

int32_t TPrintOuts::ActPos1Orig() const
{
    return nPO() > 0 ? PO(1).ReachedMainTextPos() : 0;
}

int32_t TPrintOuts::nPrintedPages() const
{
    return nPO() > 0 ? PO(1).nPrintedPages() : 0;
}

QString TPrintOuts::FormattedPagenumber() const
{
    return nPO() > 0 ? PO(1).FormattedPagenumber() : QString();
}

// The text proper lies between the laid-out text's opening byte and its
// three closing ones, so a layout at its start is at 0 and one at its end
// at 1.
double TPrintOuts::Prozent() const
{
    double reached = 0;
    double total = 0;
    for (int32_t i = 1; i <= nPO(); ++i) {
        const TDateiPrint& P = PO(i);
        const int32_t length = std::max(P.TxtFile()->PosLast() - 4, 0);
        reached += std::clamp(P.StBActPos() - 1, 0, length);
        total += length;
    }
    return total < 1 ? 0.0 : reached / total;
}

void TPrintOuts::SetPrintPrevWnd(QObject* W)
{
    for (int32_t i = 1; i <= nPO(); ++i)
        if (TDatei* D = PO(i).Datei())
            Dateien().SetPrintPrevWnd(D, W);
}
