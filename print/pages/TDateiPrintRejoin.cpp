// Taking stored pages back after an edit: the pages after the last valid
// one are set aside instead of dropped, and once a page made again ends in
// the state its stored page ended in, the stored pages after it are taken
// back instead of being made again.
#include "print/pages/TDateiPrint.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/part/TDocumentDCFile.h"
#include "print/pagestate/PageHistory.h"
#include "print/pagestate/TPageHistory.h"

#include <QtEndian>

namespace {

// An empty page text holds its content from position 1 on.
constexpr int32_t PageTextStart = 1;

bool OnlyMainTextChanged(TDatei& D)
{
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i) {
        auto* part = dynamic_cast<TDocumentDCFile*>(D.GetDCFile(i));
        if (part != nullptr && part != D.TxtFile() && part->PrintInvalid >= 0)
            return false;
    }
    return true;
}

// A tag's page and line are found when its page is stored; a tag on a page
// that is not made again would be lost.
bool HasTagAfter(const TUmbruch& State, int32_t n)
{
    for (const TUmbruchTag& tag : State.Tags())
        if (tag.P1 >= n || tag.P2 >= n)
            return true;
    return false;
}

// Entries name their words by number, and the entry texts of the stored
// pages were made with the numbers as they stood: an edit that added or
// removed words renumbers what the entries refer to, which the stored
// pages cannot follow.
bool KeepsWordNumbers(const TDatei& D)
{
    constexpr int32_t BeyondEveryWord = 1 << 29;
    return D.CorrectWort(BeyondEveryWord) == BeyondEveryWord;
}

}  // namespace

std::vector<TTeil*> TDateiPrint::AllTeile() const
{
    std::vector<TTeil*> parts;
    for (const auto* list : {&TlApp, &TlNot})
        for (const auto& part : *list)
            parts.push_back(part.get());
    return parts;
}

bool TDateiPrint::MaySetAside(int32_t n) const
{
    return FCatFile == nullptr && FDatei != nullptr && FDatei->Umbruch != nullptr && n >= 0
           && n < nPrintedPages() && OnlyMainTextChanged(*FDatei) && !HasTagAfter(*FDatei->Umbruch, n)
           && KeepsWordNumbers(*FDatei);
}

// A second edit before any page is made again sets more pages aside: the
// ones set aside before still follow them, their page texts behind these.
void TDateiPrint::SetAsideStoredPages(int32_t n)
{
    std::unique_ptr<TSetAside> earlier;
    if (FSetAside != nullptr && FSetAside->From == nPrintedPages() && n < FSetAside->From)
        earlier = std::move(FSetAside);
    else
        DropStoredPages();
    const std::vector<TTeil*> parts = AllTeile();
    for (size_t k = 0; earlier != nullptr && k < parts.size(); ++k)
        if (parts[k]->PageTextLength() != earlier->PageTextFrom[k])
            earlier.reset();
    if (earlier == nullptr)
        FPageHistory->DropAside();
    if (!MaySetAside(n)) {
        DropStoredPages();
        return;
    }

    auto aside = std::make_unique<TSetAside>();
    aside->From = n;
    aside->PageTextFrom.assign(parts.size(), PageTextStart);
    if (n > 0) {
        std::unique_ptr<TDocumentLayoutState> atCut = CreateScratch();
        ReadHistory(*FPageHistory, n - 1, *atCut, false);
        size_t k = 0;
        for (const auto* list : {&atCut->TlApp, &atCut->TlNot})
            for (const auto& part : *list)
                if (k < parts.size())
                    aside->PageTextFrom[k++] = part->RecordedLength;
    }
    for (size_t k = 0; k < parts.size(); ++k) {
        const int32_t from = aside->PageTextFrom[k];
        const int32_t end = parts[k]->PageTextLength();
        aside->PageTextTails.push_back(from < end ? parts[k]->Fl->GetAnsiString(from, end - 1) : QByteArray());
    }
    TUmbruch& state = *FDatei->Umbruch;
    for (int32_t page = n + 1; page <= nPrintedPages(); ++page)
        aside->Done.push_back(page <= state.PageCount() ? state.GetPages(page).Done : 0);
    aside->HasNextPage = HasNextPage;
    if (earlier != nullptr) {
        for (size_t k = 0; k < parts.size(); ++k)
            aside->PageTextTails[k] += earlier->PageTextTails[k];
        aside->Done.insert(aside->Done.end(), earlier->Done.begin(), earlier->Done.end());
        aside->HasNextPage = earlier->HasNextPage;
    }
    FSetAside = std::move(aside);
}

void TDateiPrint::DropStoredPages()
{
    FSetAside.reset();
    FPageHistory->DropAside();
}

bool TDateiPrint::RejoinStoredPages()
{
    if (FSetAside == nullptr)
        return false;
    const int32_t page = nSeite;
    if (!FPageHistory->HasAside(page)) {
        if (page >= FPageHistory->LastAsidePage())
            DropStoredPages();
        return false;
    }
    if (!StoredPagesFollowOn(page) || !EndsWhereStoredPageEnded(page)
        || FPageHistory->Read(page - 1) != CarriedAsideRecord(*FPageHistory, page, *this))
        return false;
    TakeBackStoredPages(page);
    return true;
}

// A quick look before the whole record is compared: a record begins with
// its page number and the position the text resumes at (int32 each).
bool TDateiPrint::EndsWhereStoredPageEnded(int32_t Page)
{
    const QByteArray stored = FPageHistory->ReadAside(Page);
    if (stored.size() < 8)
        return false;
    const int32_t resumed = qFromLittleEndian<int32_t>(stored.constData() + 4);
    return FDatei->Umbruch->TextChanges().Carry(FPageHistory->AsideMark(Page), resumed) == ResumePosition();
}

// The page's layout depends on the text from its start on: every edit the
// stored pages have not seen must lie before it.
bool TDateiPrint::StoredPagesFollowOn(int32_t Page) const
{
    if (!OnlyMainTextChanged(*FDatei) || !KeepsWordNumbers(*FDatei))
        return false;
    const TMainTextChanges& changes = FDatei->Umbruch->TextChanges();
    for (int32_t p = Page; p <= FPageHistory->LastAsidePage(); ++p) {
        const int64_t mark = FPageHistory->AsideMark(p);
        if (!FPageHistory->HasAside(p) || !changes.CanCarry(mark) || changes.UnchangedFrom(mark) > FTxtStA.ActPos)
            return false;
    }
    return true;
}

void TDateiPrint::TakeBackStoredPages(int32_t Page)
{
    const TSetAside& aside = *FSetAside;
    TUmbruch& state = *FDatei->Umbruch;
    const TMainTextChanges& changes = state.TextChanges();
    for (int32_t p = Page + 1; p <= FPageHistory->LastAsidePage(); ++p) {
        TUmbruchPage& record = state.GetPages(p);
        record.Done = aside.Done[size_t(p - aside.From - 1)];
        // The page-break state moves its main-text positions with every
        // edit, but not the position in the laid-out text.
        record.CatA = changes.Carry(FPageHistory->AsideMark(p), record.CatA);
    }
    const std::vector<TTeil*> parts = AllTeile();
    for (size_t k = 0; k < parts.size(); ++k) {
        const int32_t now = parts[k]->PageTextLength();
        const QByteArray tail = aside.PageTextTails[k].mid(now - aside.PageTextFrom[k]);
        if (!tail.isEmpty())
            parts[k]->Fl->Insert(now - 1, now, tail.constData());
    }
    FPageHistory->Rejoin(Page);
    HasNextPage = aside.HasNextPage;
    FSetAside.reset();
}
