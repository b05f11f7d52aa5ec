// Storing finished pages in the page history and the page-break state, and
// restoring them.
#include "print/pages/TDateiPrint.h"

#include "core/markup/TCommandStr.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "print/TFDCheckEmpty.h"
#include "print/pages/TPageGroup.h"
#include "print/pagestate/PageHistory.h"
#include "print/pagestate/RecordCarry.h"
#include "print/pagestate/TPageHistory.h"

namespace {

// Page-break need bits and the page record's done bits.
constexpr uint32_t NeedLines = 0x10 | 0x20 | 0x80;
constexpr uint32_t NeedPageLines = 0x20 | 0x40;
constexpr int32_t DoneLines = 0x20;
constexpr int32_t DoneTags = 0x40;
constexpr int32_t DoneStored = 0x400;
// Footnotes, with or without their remainder at the section end: drawn in a
// block on the page.
constexpr uint8_t StorePrintedOnPage = 6;

bool IsComplete(int32_t Done, int32_t part)
{
    return (Done & DoneStored) != 0 && (Done & part) != 0;
}

// The page-line number of the first line of Block whose end lies after A;
// the last line's when none does.
int32_t PageLineAfter(const TSpBlockInfo& Block, int32_t A)
{
    if (Block.nZ() < 1)
        return -1;
    for (int32_t i = 1; i <= Block.nZ(); ++i)
        if (Block.Z(i).A > A)
            return Block.Z(i).nPZ;
    return Block.Z(Block.nZ()).nPZ;
}

// One "r" command of the page: its name, its source position and the page
// line it stands on.
struct TTagOnPage {
    QByteArray Name;
    int32_t A = 0;
    int32_t PZ = -1;
};

void CollectTags(TDCFile& F, int32_t from, int32_t to, const TSpBlockInfo& Block,
                 const std::function<int32_t(int32_t)>& source, std::vector<TTagOnPage>& tags)
{
    TMarkupWalker walker(F);
    for (int32_t at = F.SearchUntil(std::max(from, 0), to - 1, "{Q\\"); at >= 0;
         at = F.SearchUntil(at + 3, to - 1, "{Q\\")) {
        TCommandStr c;
        if (!walker.GetCommand(at + 1, c) || !c.IsCommand("r") || c.A1 > c.A2)
            continue;
        const QByteArray name = F.GetAnsiString(c.A1, c.A2).trimmed();
        if (!name.isEmpty())
            tags.push_back({name, source(at), PageLineAfter(Block, at)});
    }
}

// The source position of a page-text position: through the map entry that
// holds it.
int32_t PartSourcePos(const TTeil& part, int32_t at)
{
    const TApparatusMap* entry = part.Fl->MapEntryAt(at);
    return entry != nullptr ? entry->E1 + (at - entry->A1) : at;
}

}  // namespace

bool TDateiPrint::PageHasContent(int32_t a)
{
    const int32_t from = FTxtStA.ActPos;
    const int32_t to = L0.StB.ActPos - 1;
    if (to > from) {
        bool empty = true;
        TFDCheckEmpty check(*CatTxtFile, empty);
        if (!check.IsEmpty(from, to))
            return true;
    }
    return nAbstaende > 0 && HasPrintedEntriesOn(a);
}

bool TDateiPrint::HasPrintedEntriesOn(int32_t a) const
{
    for (const auto* parts : {&TlNot, &TlApp})
        for (const auto& part : *parts) {
            const TAppNotFile* AN = part->AN();
            if (AN == nullptr || (AN->PrintAs & StorePrintedOnPage) == 0 || !part->L0[0].ExistsOnPage())
                continue;
            const bool onPage = a < 1 ? part->PrintHoehe[0] >= 0 || part->PrintHoehe[1] >= 0
                                      : part->PrintHoehe[size_t(std::min(a, 2)) - 1] >= 0;
            if (onPage)
                return true;
        }
    return false;
}

void TDateiPrint::StorePage()
{
    UpdateHasNextPage();
    WriteHistory(*FPageHistory, *this, Owner != nullptr ? Owner->nSeite() : nPrintedPages() + 1, FMainEdits.Mark());
    FPageEndWords.resize(size_t(nPrintedPages()));
    FPageEndWords.back() = PageEndWord();
    FPageReached.resize(size_t(nPrintedPages()));
    FPageReached.back() = L0.StB.ActPos;
    StoreUmbruchPage();
}

void TDateiPrint::StoreUmbruchPage()
{
    TUmbruch* state = FDatei->Umbruch.get();
    if (state == nullptr || nSeite < 1)
        return;
    const bool content = PageHasContent(0);
    TUmbruchPage& page = state->GetPages(nSeite);
    page.CatA = L0.StB.ActPos - 1;
    page.A = SourcePos(page.CatA);
    page.PTyp = uint8_t(L0.Abschnitt1.TruePageNrTyp());
    if (content)
        page.Page = L0.nPageNr1;
    if ((state->Need() & NeedLines) != 0 && !IsComplete(page.Done, DoneLines)) {
        // A laid-out line holds where it ends; the page-break state keeps
        // where each line starts: the page's top or the previous line's end.
        const TSpBlockInfo& block = TxtSpBlock[0];
        page.Zeilen.clear();
        int32_t start = FTxtStA.ActPos;
        for (int32_t i = 1; i <= block.nZ(); ++i) {
            const TSpZeile& line = block.Z(i);
            page.Zeilen.push_back({SourcePos(start), line.nKZ, line.Y, line.nPZ});
            start = line.A;
        }
        page.Done |= DoneLines;
    } else {
        page.Done &= ~DoneLines;
    }
    if (!IsComplete(page.Done, DoneTags)) {
        FillTags(page, (state->Need() & NeedPageLines) == NeedPageLines);
        page.Done |= DoneTags;
    } else {
        page.Done &= ~DoneTags;
    }
    page.Done |= DoneStored;
}

// The first two places of a tag are kept; later ones change nothing.
void TDateiPrint::FillTags(TUmbruchPage&, bool withPageLines)
{
    std::vector<TTagOnPage> tags;
    CollectTags(*CatTxtFile, FTxtStA.ActPos, L0.StB.ActPos, TxtSpBlock[0], [this](int32_t at) { return SourcePos(at); },
                tags);
    for (const auto* parts : {&TlNot, &TlApp})
        for (const auto& part : *parts) {
            const TAppNotL& st = part->L0[0];
            if (part->AN() == nullptr || !part->AN()->IsPrinted() || !st.ExistsOnPage())
                continue;
            const TTeil& p = *part;
            CollectTags(*part->Fl, st.StA.ActPos, st.StB.ActPos, st.SpBlock,
                        [&p](int32_t at) { return PartSourcePos(p, at); }, tags);
        }
    TUmbruch& state = *FDatei->Umbruch;
    for (const TTagOnPage& t : tags) {
        TUmbruchTag* tag = state.GetTag(t.Name);
        if (tag == nullptr)
            tag = state.AddTag(t.Name);
        const int32_t PZ = withPageLines ? t.PZ : -1;
        if (tag->P1 == -1) {
            tag->P1 = nSeite;
            tag->PZ1 = PZ;
            if (tag->A1 == -1)
                tag->A1 = t.A;
        } else if (tag->P2 == -1) {
            tag->P2 = nSeite;
            tag->PZ2 = PZ;
            if (tag->A2 == -1)
                tag->A2 = t.A;
        }
    }
}

bool TDateiPrint::HistoryPageValid(int32_t i)
{
    return ::HistoryPageValid(FPageHistory.get(), i, *this);
}

int32_t TDateiPrint::ValidHistoryPages()
{
    return ::ValidHistoryPages(FPageHistory.get(), *this);
}

bool TDateiPrint::HistoryAllValid() const
{
    return ::HistoryAllValid(*this);
}

void TDateiPrint::CutHistory(int32_t n)
{
    const bool keepAside = FKeepAside && FAside != nullptr && n == FAside->From;
    FKeepAside = false;
    const bool cuts = n >= 1 && n < nPrintedPages();
    if (!keepAside && cuts)
        DropStoredPages();
    const int64_t mark = cuts ? FPageHistory->Mark(n - 1) : FMainEdits.Mark();
    ::CutHistory(FPageHistory.get(), n, *this, keepAside);
    if (cuts)
        CarryRestoredState(mark);
}

// The state restored to go on from holds positions ahead of the page (the
// end of the section, the next synchronisation point), which edits after
// the page moved. A position inside an edited range keeps its value.
void TDateiPrint::CarryRestoredState(int64_t Mark)
{
    TRecordCarry carry;
    carry.Main = [this, Mark](int32_t A) { return FMainEdits.Carry(Mark, A).value_or(A); };
    carry.MainText = static_cast<TTxtFile*>(FDatei->TxtFile());
    CarryRecord(*this, carry);
}

bool TDateiPrint::GetPageFromHistory(int32_t Nr)
{
    if (!::GetPageFromHistory(FPageHistory.get(), Nr, *this))
        return false;
    // The running witness lists are not stored with the pages.
    for (auto& part : TlApp)
        RebuildMssList(*part);
    return true;
}

// Probes a scratch state, so the layout stays on the page it was on.
int32_t TDateiPrint::PositionToPage(int32_t A)
{
    return ::PositionToPage(FPageHistory.get(), A, *this);
}
