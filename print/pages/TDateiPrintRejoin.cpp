// Taking stored pages back after an edit. Before the history is cut back,
// the pages after the cut are set aside with their page texts; the pages
// from the cut on are made again, and once a page ends in the very state
// its stored page ended in (its record, with positions carried over the
// edits, equal byte for byte; the page texts the later pages read equal),
// with every edit before the paragraph the page starts in, the stored
// pages after it are taken back. Their records are not rewritten then (a
// long history would hold the program for seconds): each owes its carry
// and is carried as it is read. Anything that cannot be carried with
// certainty leaves the pages to be made again.
#include "print/pages/TDateiPrint.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/part/TDocumentDCFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "print/TCatFile.h"
#include "print/pagestate/PageHistory.h"
#include "print/pagestate/RecordCarry.h"
#include "print/pagestate/TPageHistory.h"
#include "print/pagestate/TTeilFile.h"

#include <QtEndian>
#include <algorithm>
#include <climits>

namespace rejoin_detail {

// An empty page text holds its content from position 1 on.
constexpr int32_t PageTextStart = 1;

int32_t PrintInvalidOfPart(TDCFile* part)
{
    auto* file = dynamic_cast<TDocumentDCFile*>(part);
    return file != nullptr ? file->PrintInvalid : -1;
}

// A part other than the main text changed since the pages were stored:
// the stored pages cannot follow it. The page texts of the layout are its
// own and do not count.
bool OnlyMainTextChanged(TDatei& D)
{
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i) {
        TDCFile* part = D.GetDCFile(i);
        if (part != D.TxtFile() && dynamic_cast<TTeilFile*>(part) == nullptr && PrintInvalidOfPart(part) >= 0)
            return false;
    }
    return true;
}

// A tag's page and line are found when its page is stored, and the cut
// forgets them: a tag on a page set aside would be lost.
bool HasTagFrom(const TUmbruch& State, int32_t Page)
{
    return std::any_of(State.Tags().begin(), State.Tags().end(),
                       [Page](const TUmbruchTag& tag) { return tag.P1 >= Page || tag.P2 >= Page; });
}

// A record begins with its page number and the position the text resumes
// at (int32 each).
int32_t RecordedResumePosition(const QByteArray& Record)
{
    return Record.size() >= 8 ? qFromLittleEndian<int32_t>(Record.constData() + 4) : -1;
}

}  // namespace rejoin_detail

void TDateiPrint::OnDocumentPartChange(TDCFile& F, int32_t N, int32_t lPC, int32_t M)
{
    if (&F == FDatei->TxtFile()) {
        FMainEdits.Note(N, M, lPC);
        // The section tag ahead keeps its place in the main text too.
        if (FCatFile == nullptr)
            OnCatTxtInsert(N, M, lPC);
        return;
    }
    if (dynamic_cast<TTeilFile*>(&F) != nullptr || &F == static_cast<TDCFile*>(FCatFile.get()))
        return;
    if (FAside != nullptr)
        DropStoredPages();
}

bool TDateiPrint::MaySetAside(int32_t V) const
{
    return FCatFile == nullptr && FDatei->Umbruch != nullptr && V >= 0 && V < nPrintedPages()
           && rejoin_detail::OnlyMainTextChanged(*FDatei) && !rejoin_detail::HasTagFrom(*FDatei->Umbruch, V);
}

int32_t TDateiPrint::PageEndWord()
{
    return CatTxtFile->Pos2Wort(L0.StB.ActPos);
}

void TDateiPrint::DropStoredPages()
{
    FAside.reset();
    FKeepAside = false;
    FPageHistory->DropAside();
}

// When no page was made since pages were last set aside, those still
// follow the ones set aside now, their page texts behind these.
void TDateiPrint::SetAsideStoredPages(int32_t V)
{
    using rejoin_detail::PageTextStart;
    FKeepAside = false;
    try {
        if (!MaySetAside(V)) {
            DropStoredPages();
            return;
        }
        const int32_t count = nPrintedPages();
        std::unique_ptr<TStoredPagesAside> earlier;
        if (FAside != nullptr && FAside->From == count && FPageHistory->HasAside(count + 1))
            earlier = std::move(FAside);
        else
            DropStoredPages();

        const std::vector<TTeil*> parts = AllParts();
        std::unique_ptr<TDocumentLayoutState> atEnd = CreateScratch();
        ReadHistoryRecord(*FPageHistory, count - 1, *atEnd);
        const std::vector<TTeil*> endParts = atEnd->AllParts();
        // The page texts at the cut: as the record of page V left them, or
        // empty when the layout starts again from the first page.
        std::vector<int32_t> cutLengths(parts.size(), PageTextStart);
        if (V > 0) {
            std::unique_ptr<TDocumentLayoutState> atCut = CreateScratch();
            ReadHistoryRecord(*FPageHistory, V - 1, *atCut);
            const std::vector<TTeil*> cutParts = atCut->AllParts();
            if (cutParts.size() != parts.size()) {
                DropStoredPages();
                return;
            }
            for (size_t k = 0; k < parts.size(); ++k)
                cutLengths[k] = cutParts[k]->RecordedLength;
        }
        if (endParts.size() != parts.size()) {
            DropStoredPages();
            return;
        }

        auto aside = std::make_unique<TStoredPagesAside>();
        aside->From = V;
        for (size_t k = 0; k < parts.size(); ++k) {
            const int32_t from = cutLengths[k];
            const int32_t end = parts[k]->PageTextLength();
            // The page text must be the one the last stored page left.
            const int32_t wanted = earlier != nullptr ? earlier->PageTextFrom[k] : endParts[k]->RecordedLength;
            if (from < 1 || from > end || end != wanted) {
                DropStoredPages();
                return;
            }
            aside->PageTextFrom.push_back(from);
            QByteArray tail = from < end ? parts[k]->Fl->GetAnsiString(from, end - 1) : QByteArray();
            if (tail.size() != end - from) {
                DropStoredPages();
                return;
            }
            if (earlier != nullptr)
                tail += earlier->PageTextTails[k];
            aside->PageTextTails.push_back(std::move(tail));
        }
        if (FPageEndWords.size() < size_t(count) || FPageReached.size() < size_t(count)) {
            DropStoredPages();
            return;
        }
        TUmbruch& state = *FDatei->Umbruch;
        for (int32_t page = V + 1; page <= count; ++page) {
            aside->Done.push_back(page <= state.PageCount() ? state.GetPages(page).Done : 0);
            aside->EndWords.push_back(FPageEndWords[size_t(page - 1)]);
            aside->Reached.push_back(FPageReached[size_t(page - 1)]);
        }
        aside->HasNextPage = HasNextPage;
        if (earlier != nullptr) {
            aside->Done.insert(aside->Done.end(), earlier->Done.begin(), earlier->Done.end());
            aside->EndWords.insert(aside->EndWords.end(), earlier->EndWords.begin(), earlier->EndWords.end());
            aside->Reached.insert(aside->Reached.end(), earlier->Reached.begin(), earlier->Reached.end());
            aside->HasNextPage = earlier->HasNextPage;
        }
        FAside = std::move(aside);
        FKeepAside = true;
    } catch (const EQrxError&) {
        DropStoredPages();
    }
}

// The page's layout reads the text from the start of the paragraph it
// begins in: every edit the stored pages have not seen must lie before it,
// and no edit may have come since the history was cut back.
bool TDateiPrint::StoredPagesFollowOn(int32_t Page) const
{
    if (rejoin_detail::PrintInvalidOfPart(FDatei->TxtFile()) >= 0 || !rejoin_detail::OnlyMainTextChanged(*FDatei))
        return false;
    const int32_t paragraph = CatTxtFile->ThisAbsatz(FTxtStA.ActPos);
    for (int32_t p = Page; p <= FPageHistory->LastAsidePage(); ++p) {
        if (!FPageHistory->HasAside(p))
            return false;
        const int64_t mark = FPageHistory->AsideMark(p);
        if (!FMainEdits.CanCarry(mark) || FMainEdits.UnchangedFrom(mark) > paragraph)
            return false;
    }
    return true;
}

bool TDateiPrint::RejoinStoredPages()
{
    if (FAside == nullptr)
        return false;
    const int32_t page = nPrintedPages();
    if (page != nSeite || page <= FAside->From)
        return false;
    if (page >= FPageHistory->LastAsidePage()) {
        DropStoredPages();
        return false;
    }
    try {
        // The bytes as written, carried from their writing on.
        const std::optional<int32_t> resumed = FMainEdits.Carry(
            FPageHistory->AsideWrittenMark(page), rejoin_detail::RecordedResumePosition(FPageHistory->ReadAside(page)));
        if (!resumed || *resumed != ResumePosition() || !StoredPagesFollowOn(page) || !WordsKeepTheirNumbers(page))
            return false;
        if (!StoredPageMeets(page))
            return false;
        TakeBackStoredPages(page, ReachedByStoredPages(page));
        return true;
    } catch (const EQrxError&) {
        DropStoredPages();
        return false;
    }
}

// Entries name their words by the numbers the words had when the entries
// were written, and the page layout matches them with the words' numbers
// now: after an edit that added or removed words, every entry after it
// meets a word other than the one it met on the stored pages, until the
// document applies its word changes to the entries (a change of the
// parts, which the stored pages cannot follow). The stored pages hold only
// where the words kept their numbers.
bool TDateiPrint::WordsKeepTheirNumbers(int32_t Page)
{
    return PageEndWord() == FAside->EndWords[size_t(Page - FAside->From - 1)];
}

// Page Page ends as its stored one did: its record, carried over the
// edits, equals the state now byte for byte, and the page texts the later
// pages read are the stored ones, moved. FPageTextCarry receives how they
// moved.
bool TDateiPrint::StoredPageMeets(int32_t Page)
{
    const TStoredPagesAside& aside = *FAside;
    std::unique_ptr<TDocumentLayoutState> stored = CreateScratch();
    ParseHistoryRecord(FPageHistory->ReadAside(Page), Page - 1, *stored);
    FPageHistory->CarryAside(Page, *stored);
    const std::vector<TTeil*> parts = AllParts();
    const std::vector<TTeil*> storedParts = stored->AllParts();
    if (storedParts.size() != parts.size())
        return false;

    // Page texts: equal from the first position the stored page holds (or
    // from where the cut left them) to their ends, moved by their shift.
    FPageTextCarry.assign(parts.size(), TPageTextShift());
    for (size_t k = 0; k < parts.size(); ++k) {
        TPageTextShift& c = FPageTextCarry[k];
        c.FromLength = aside.PageTextFrom[k];
        const int32_t oldLength = storedParts[k]->RecordedLength;
        const int32_t newLength = parts[k]->PageTextLength();
        c.Shift = newLength - oldLength;
        c.Verified = std::max(c.FromLength, std::min(SmallestPageTextPos(*stored, k), oldLength));
        if (c.Verified + c.Shift < 1)
            return false;
        const QByteArray& tail = aside.PageTextTails[k];
        const QByteArray was = tail.mid(c.Verified - c.FromLength, oldLength - c.Verified);
        const QByteArray now = c.Verified + c.Shift <= newLength - 1
                                   ? parts[k]->Fl->GetAnsiString(c.Verified + c.Shift, newLength - 1)
                                   : QByteArray();
        if (was.size() != oldLength - c.Verified || was != now)
            return false;
    }
    TRecordCarry carry;
    const int64_t mark = FPageHistory->AsideMark(Page);
    carry.Main = [this, mark](int32_t A) { return FMainEdits.Carry(mark, A); };
    carry.PageText = FPageTextCarry;
    carry.MainText = static_cast<TTxtFile*>(FDatei->TxtFile());
    return CarryRecord(*stored, carry) && RecordBytes(*stored, true) == RecordBytes(*this, false);
}

// The position each stored page after Page reaches in the laid-out text
// now. Throws EPageHistoryError when one has no certain place: then no
// stored page can be trusted.
std::vector<int32_t> TDateiPrint::ReachedByStoredPages(int32_t Page) const
{
    std::vector<int32_t> reached;
    for (int32_t p = Page + 1; p <= FPageHistory->LastAsidePage(); ++p) {
        const std::optional<int32_t> now = FMainEdits.Carry(FPageHistory->AsideWrittenMark(p),
                                                            FAside->Reached[size_t(p - FAside->From - 1)]);
        if (!now)
            throw EPageHistoryError("The stored page " + std::to_string(p) + " cannot follow the edits.");
        reached.push_back(*now);
    }
    return reached;
}

// A record taken back is read as it was written and carried here: over the
// main-text edits up to the take-back, and through each take-back's
// page-text shifts in turn.
bool TDateiPrint::CarryOwed(TDocumentLayoutState& S, int64_t WrittenMark, const TPendingCarry& Owed) const
{
    TRecordCarry carry;
    carry.Main = [this, WrittenMark, &Owed](int32_t A) { return FMainEdits.Carry(WrittenMark, Owed.ToMark, A); };
    carry.MainText = static_cast<TTxtFile*>(FDatei->TxtFile());
    if (!Owed.PageTexts.empty())
        carry.PageText = Owed.PageTexts.front();
    if (!CarryRecord(S, carry))
        return false;
    // The main text is carried once; the later shifts move the page texts
    // only.
    carry.Main = [](int32_t A) -> std::optional<int32_t> { return A; };
    for (size_t n = 1; n < Owed.PageTexts.size(); ++n) {
        carry.PageText = Owed.PageTexts[n];
        if (!CarryRecord(S, carry))
            return false;
    }
    return true;
}

// The page texts first: a history that lists pages whose page text is
// missing would draw wrong pages.
void TDateiPrint::TakeBackStoredPages(int32_t Page, const std::vector<int32_t>& Reached)
{
    const std::vector<TTeil*> parts = AllParts();
    std::vector<int32_t> lengths;
    for (const TTeil* part : parts)
        lengths.push_back(part->PageTextLength());
    auto cutBack = [&parts, &lengths] {
        for (size_t k = 0; k < parts.size(); ++k)
            parts[k]->CutPageText(lengths[k]);
    };
    if (!TakeBackPageTexts()) {
        cutBack();
        throw EPageHistoryError("The page texts of the stored pages could not be taken back.");
    }
    try {
        FPageHistory->Rejoin(Page, FMainEdits.Mark(), FPageTextCarry);
    } catch (...) {
        cutBack();
        throw;
    }
    TUmbruch& state = *FDatei->Umbruch;
    for (int32_t p = Page + 1; p <= nPrintedPages(); ++p) {
        TUmbruchPage& record = state.GetPages(p);
        record.Done = FAside->Done[size_t(p - FAside->From - 1)];
        // The page-break state moves its main-text positions with every
        // edit, but not the position the page reaches in the laid-out text.
        record.CatA = Reached[size_t(p - Page - 1)] - 1;
    }
    FPageEndWords.resize(size_t(Page));
    FPageEndWords.insert(FPageEndWords.end(), FAside->EndWords.begin() + (Page - FAside->From), FAside->EndWords.end());
    FPageReached.resize(size_t(Page));
    FPageReached.insert(FPageReached.end(), FAside->Reached.begin() + (Page - FAside->From), FAside->Reached.end());
    HasNextPage = FAside->HasNextPage;
    FAside.reset();
}

// Each part's page text goes on with what the stored pages laid out after
// the page; false when some text did not go in whole.
bool TDateiPrint::TakeBackPageTexts()
{
    const std::vector<TTeil*> parts = AllParts();
    for (size_t k = 0; k < parts.size(); ++k) {
        const TPageTextShift& c = FPageTextCarry[k];
        const int32_t now = parts[k]->PageTextLength();
        const QByteArray tail = FAside->PageTextTails[k].mid(now - c.Shift - c.FromLength);
        if (tail.isEmpty())
            continue;
        parts[k]->Fl->Insert(now - 1, now, tail.constData());
        if (parts[k]->PageTextLength() != now + int32_t(tail.size()))
            return false;
    }
    return true;
}
