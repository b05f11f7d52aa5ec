// Laying out the next page of a group: which document fills the page
// next, keeping parallel documents level, balancing a spread whose notes
// float to the facing side, the page numbers of the further documents and
// the final arrangement.
#include "print/arrange/TPrintOuts.h"

#include "core/numbers/NumberFormatting.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTeilFile.h"
#include "resources/StringTable.h"

#include <limits>

namespace {

// The synchronisation value of a document whose text is exhausted.
constexpr double NoSync = 1073741823.0;
constexpr int32_t CalculatingPage = 67;
constexpr int32_t Measure = 0;
constexpr int32_t FinalPlacement = 1;
// Parts printed in a block on the page: footnotes, with or without their
// remainder at the section end.
constexpr uint8_t PrintedOnPage = 2 | 4;

bool NotesFloat(uint8_t FileCombination)
{
    return FileCombination == 6 || FileCombination == 9 || FileCombination == 11 || FileCombination == 12;
}

// The page number that a further document's first section asks for.
int32_t FurtherPageNumber(int32_t Code, int32_t Own, int32_t First, int32_t FirstOfSide2, bool OnSide2)
{
    switch (Code) {
    case -6: return First - 1;
    case -5: return OnSide2 ? FirstOfSide2 : First;
    case -4: return First;
    case -3: return First + 1;
    default: return Own;
    }
}

}  // namespace

void TPrintOuts::CalcPage()
{
    TClock& clock = TAppContext::Current().Clock();
    const uint64_t t0 = clock.GetTickCount64();
    ++FSeite;
    ShowPageStatus();
    for (int32_t i = 1; i <= nPO(); ++i)
        PO(i).BeginPage();
    for (int32_t i = 1; i <= nPO(); ++i)
        PO(i).BeginPageParts();
    FillPage();
    for (int32_t i = 1; i <= nPO(); ++i)
        PO(i).ApplyKeepRules();
    BalancePage();
    for (int32_t i = 1; i <= nPO(); ++i) {
        PO(i).ApplyKeepRules();
        PO(i).ClosePage();
    }
    NumberFurtherPages();
    Arrange(FinalPlacement);
    KeepWitnessStateOfEmptySides();
    for (int32_t i = 1; i <= nPO(); ++i)
        PO(i).StorePage();
    const uint64_t took = clock.GetTickCount64() - t0;
    CalcPageTime = uint32_t(std::min<uint64_t>(took, std::numeric_limits<uint32_t>::max()));
}

// The number the page will carry, in the section's numbering style.
void TPrintOuts::ShowPageStatus()
{
    if (nPO() < 1)
        return;
    const TTxtlSt& L = PO(1).L0;
    const QString page = FormatNumber(L.nPageNr + L.Abschnitt.TruePageNrStep(), uint8_t(L.Abschnitt.TruePageNrTyp()));
    if (FBackgroundActivity)
        DateiShell().SetBackgroundStatus(page);
    else
        DateiShell().SetStatusLine(LoadStr(CalculatingPage).replace(QStringLiteral("%s"), page));
}

void TPrintOuts::FillPage()
{
    const bool sync = FileSync() != 0;
    int32_t chosen = 0;
    double maxSync = 0.0;
    do {
        chosen = sync ? ChooseBySync(maxSync) : ChooseRoundRobin(chosen);
        if (chosen == 0)
            break;
        TDateiPrint& P = PO(chosen);
        P.LayoutLine();
        if (P.Unvollstaendig || P.GesamtHoehe < 0)
            P.TakeBackOverflow();
        maxSync = std::max(maxSync, P.SyncWert());
    } while (maxSync <= NoSync);
}

// Documents that lag behind the furthest synchronisation value of the
// page catch up first; on equal values the lower index.
int32_t TPrintOuts::ChooseBySync(double MaxSync) const
{
    int32_t chosen = 0;
    for (int32_t i = nPO(); i >= 1; --i) {
        if (!PO(i).CanContinueOnPage())
            continue;
        const double s = PO(i).SyncWert();
        if (chosen == 0 || (s <= MaxSync && s <= PO(chosen).SyncWert()))
            chosen = i;
    }
    return chosen;
}

// The next document after Previous that can take more text; 0 after a
// round without one.
int32_t TPrintOuts::ChooseRoundRobin(int32_t Previous) const
{
    for (int32_t k = 1; k <= nPO(); ++k) {
        const int32_t i = (Previous + k - 1) % nPO() + 1;
        if (PO(i).CanContinueOnPage())
            return i;
    }
    return 0;
}

// The reached position lies more than Margin before the end of document
// i's laid-out text.
bool TPrintOuts::TextLeft(int32_t i, int32_t Margin) const
{
    const TDateiPrint& P = PO(i);
    return P.StBActPos() < P.TxtFile()->PosLast() - Margin;
}

void TPrintOuts::BalancePage()
{
    const bool floating = NotesFloat(FileCombination());
    bool tookBack = false;
    do {
        if (FileSync() != 0)
            TrimToSync();
        tookBack = false;
        if (floating && Page2IsEmpty()) {
            GesamtHoehe = Arrange(Measure);
            if (GesamtHoehe < 0)
                tookBack = TakeBackFromFirstSide();
        }
    } while (tookBack);
}

// Every document ends at the lowest synchronisation value reached by a
// document that still has text.
void TPrintOuts::TrimToSync()
{
    double minSync = NoSync;
    int32_t best = 1;
    bool anyText = false;
    for (int32_t i = 1; i <= nPO(); ++i) {
        const double s = PO(i).SyncWert();
        if (s < minSync && s > 0 && TextLeft(i, 6)) {
            minSync = s;
            best = i;
        }
        anyText = anyText || TextLeft(i, 5);
    }
    if (!anyText)
        return;
    for (int32_t i = 1; i <= nPO(); ++i)
        PO(i).TrimToSync(i == best, minSync);
}

// The apparatus and notes of the first side do not fit on the spread:
// main text goes back, from the document furthest ahead when the
// documents are kept level, else from every document of the side.
bool TPrintOuts::TakeBackFromFirstSide()
{
    const int32_t last = POZweiteSeite() - 1;
    bool tookBack = false;
    if (FileSync() == 0) {
        for (int32_t i = 1; i <= last; ++i) {
            if (!TextLeft(i, 5))
                continue;
            const int32_t before = PO(i).nZeile;
            PO(i).UndoLastLine();
            tookBack = tookBack || PO(i).nZeile < before;
        }
        return tookBack;
    }
    bool anyText = false;
    int32_t best = 0;
    for (int32_t i = 1; i <= last; ++i) {
        anyText = anyText || TextLeft(i, 5);
        const double s = PO(i).SyncWert();
        if (s > 0 && TextLeft(i, 6) && PO(i).nZeile > 0 && (best == 0 || s > PO(best).SyncWert()))
            best = i;
    }
    if (!anyText)
        return false;
    if (best == 0)
        best = 1;
    const int32_t before = PO(best).nZeile;
    PO(best).UndoLastLine();
    return PO(best).nZeile < before;
}

// Further documents may number their pages from the first document's.
void TPrintOuts::NumberFurtherPages()
{
    if (nPO() < 2)
        return;
    const int32_t first = PO(1).L0.nPageNr1;
    const int32_t side2 = POZweiteSeite();
    for (int32_t i = 2; i <= nPO(); ++i) {
        TTxtlSt& L = PO(i).L0;
        const int32_t firstOfSide2 = side2 <= nPO() ? PO(side2).L0.nPageNr1 : first;
        L.nPageNr1 = FurtherPageNumber(L.Abschnitt1.PageNr, L.nPageNr1, first, firstOfSide2, i > side2);
    }
}

// An apparatus with a witness list on a side without text keeps the list
// it reached, so that the next page starts from it.
void TPrintOuts::KeepWitnessStateOfEmptySides()
{
    for (int32_t i = 1; i <= nPO(); ++i) {
        TDateiPrint& P = PO(i);
        if (P.PageHasContent(nPOtoSeite(i)))
            continue;
        for (auto& T : P.TlApp) {
            const TAppNotFile* AN = T->AN();
            if (AN == nullptr || (AN->PrintAs & PrintedOnPage) == 0 || !T->HasMssList())
                continue;
            int32_t A = T->Fl->PosLast() - 5;
            if (A >= 0)
                T->Fl->SetTextStatus(A, T->L0[0].StB, true);
        }
    }
}
