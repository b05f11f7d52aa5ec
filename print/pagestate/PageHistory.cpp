/*
 * Stores the layout state at the end of each page as a record, restores it, and finds out which
 * records still hold after an edit. Records are numbered from 0 and pages from 1, so page n is
 * record n - 1. Listed records are parsed and then carried over later edits before their positions
 * are compared or copied. The questions about validity and position read into a scratch state and
 * leave S alone. Validity rests on the PrintInvalid marks of the parts, which CutHistory clears at
 * its end, so ask before cutting.
 */
#include "print/pagestate/PageHistory.h"

#include "core/files/TypedStream.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/entries/TAppFile.h"
#include "print/pagestate/TDocumentLayoutState.h"
#include "print/pagestate/TPageHistory.h"

#include <QBuffer>
#include <algorithm>

namespace {

EPageHistoryError Damaged(int32_t i)
{
    return EPageHistoryError("The page history record of page " + std::to_string(i + 1) + " is damaged.");
}

// A record must be read to its last byte and no further: anything else
// means the bytes are not what the writer wrote.
void ParseRecord(QByteArray bytes, int32_t i, TDocumentLayoutState& into)
{
    // The buffer reads from the by-value copy, which lives until the function returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        into.ReadRecord(buffer);
    } catch (const EStreamReadError&) {
        throw Damaged(i);
    }
    if (buffer.pos() != buffer.size())
        throw Damaged(i);
}

// A record taken back after an edit is carried as it is read.
void PageHistoryParseListed(TPageHistory& History, int32_t i, TDocumentLayoutState& into)
{
    // Parsing must come first, since CarryListed works on the state just read.
    ParseRecord(History.Read(i), i, into);
    History.CarryListed(i, into);
}

int32_t PrintInvalidOf(TDCFile* part)
{
    // A null part or one of another class fails the cast and counts as unchanged, which is what -1
    // stands for.
    auto* file = dynamic_cast<TDocumentDCFile*>(part);
    return file != nullptr ? file->PrintInvalid : -1;
}

int32_t MainTextPrintInvalid(const TDocumentLayoutState& S)
{
    return S.D != nullptr ? PrintInvalidOf(S.D->TxtFile()) : -1;
}

// A printed part changed before Limit.
bool ChangedBefore(const TTeil& part, int32_t Limit)
{
    // The limit itself is outside: with Limit 120, a change at 119 counts and one at 120 does not.
    // Parts that are not printed never make a page invalid.
    const TAppNotFile* AN = part.AN();
    return AN != nullptr && AN->IsPrinted() && AN->PrintInvalid >= 0 && AN->PrintInvalid < Limit;
}

// Whether record i holds a page that no edit has reached; Scratch receives it.
bool RecordValid(TPageHistory& History, int32_t i, TDocumentLayoutState& Scratch)
{
    PageHistoryParseListed(History, i, Scratch);
    // A change exactly where the page ends leaves it valid: for a page reaching 500, a mark of 499
    // invalidates it and 500 does not.
    const int32_t mainInvalid = MainTextPrintInvalid(Scratch);
    if (mainInvalid >= 0 && mainInvalid < Scratch.ReachedMainTextPos())
        return false;
    for (const auto& part : Scratch.TlNot)
        if (ChangedBefore(*part, part->ZPos))
            return false;
    for (const auto& part : Scratch.TlApp)
        if (ChangedBefore(*part, std::max(part->ZPos, part->SPosA)))
            return false;
    return true;
}

int32_t ReachedAt(TPageHistory& History, int32_t i, TDocumentLayoutState& Scratch)
{
    PageHistoryParseListed(History, i, Scratch);
    return Scratch.ReachedMainTextPos();
}

void MarkAllPartsValid(TDateiBasic* D)
{
    for (int32_t i = 0; D != nullptr && i < D->GetDCFileCount(); ++i)
        if (auto* part = dynamic_cast<TDocumentDCFile*>(D->GetDCFile(i)))
            part->PrintInvalid = -1;
}

}  // namespace

void WriteHistory(TPageHistory& History, TDocumentLayoutState& S, int32_t GroupPage, int64_t Mark)
{
    // Kept for the case that Store throws: S then gets its former number back, so
    // GetPageFromHistory does not take the unstored page for the current one.
    const int32_t previous = S.nSeite;
    S.nSeite = GroupPage;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    S.WriteRecord(buffer);
    try {
        History.Store(GroupPage, buffer.data(), Mark);
    } catch (...) {
        S.nSeite = previous;
        throw;
    }
}

// Read into a scratch state first, so that a damaged record or one that
// does not fit the page texts leaves S as it was.
void ReadHistory(TPageHistory& History, int32_t i, TDocumentLayoutState& S, bool Exec)
{
    std::unique_ptr<TDocumentLayoutState> read = S.CreateScratch();
    PageHistoryParseListed(History, i, *read);
    // Checked before anything is assigned, and only with Exec, because only then are the page
    // texts cut back.
    if (Exec && !S.CanCutTo(*read))
        throw EPageHistoryError("The page history record of page " + std::to_string(i + 1)
                                + " does not fit the laid-out texts.");
    S.AssignRecorded(*read, Exec);
}

bool GetPageFromHistory(TPageHistory* History, int32_t Nr, TDocumentLayoutState& S)
{
    // Tested before the history is looked at, so the current page is answered without reading a
    // record, even when History is null.
    if (Nr == S.nSeite)
        return true;
    if (History == nullptr || Nr <= 0 || Nr > History->Count())
        return false;
    ReadHistory(*History, Nr - 1, S, false);
    for (const auto& part : S.TlApp) {
        auto* app = dynamic_cast<TAppFile*>(part->AN());
        if (app == nullptr || !part->HasMssList())
            continue;
        // The list and its count are emptied first because the list is built again from entry 0 up
        // to the page's position; otherwise witnesses from the page S was on before could remain.
        part->HMssListe.clear();
        part->nMssListe = 0;
        app->UpdateMssList(0, part->L0[0].SPos, part->HMssListe, part->nMssListe, false);
    }
    return true;
}

void CutHistory(TPageHistory* History, int32_t n, TDocumentLayoutState& S, bool KeepAside)
{
    n = std::max(n, 0);
    // When n reaches the record count nothing is restored or dropped, but the parts are still
    // marked valid below.
    if (History != nullptr && n < History->Count()) {
        if (n > 0) {
            // Restoring comes before the cut, so a damaged or unfitting record throws while the
            // history is still whole. With 8 records and n = 5, record 4 is restored and pages 6
            // to 8 leave the list.
            ReadHistory(*History, n - 1, S, true);
            if (KeepAside)
                History->SetAside(n);
            else
                History->Cut(n);
            S.UpdateHasNextPage();
            S.FHeaderRefs.Invalidate(S.TxtlSt.empty() ? 0 : S.TxtlSt[0].StB.ActPos);
        } else {
            // With no page kept there is no record to restore, so the layout fields of S are not
            // reset here.
            if (KeepAside)
                History->SetAside(0);
            else
                History->Cut(0);
            S.FHeaderRefs.Invalidate(0);
        }
        auto* datei = dynamic_cast<TDatei*>(S.D);
        if (datei != nullptr && datei->Umbruch != nullptr)
            datei->Umbruch->InvalidateFromPage(n);
    }
    MarkAllPartsValid(S.D);
}

void ParseHistoryRecord(QByteArray Bytes, int32_t i, TDocumentLayoutState& S)
{
    // Positions stay as the bytes hold them; unlike ReadHistoryRecord, this does not carry them
    // over edits.
    ParseRecord(std::move(Bytes), i, S);
}

void ReadHistoryRecord(TPageHistory& History, int32_t i, TDocumentLayoutState& S)
{
    PageHistoryParseListed(History, i, S);
}

QByteArray RecordBytes(const TDocumentLayoutState& S, bool AsRead)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    S.WriteRecord(buffer, AsRead, true);
    return buffer.data();
}

bool HistoryAllValid(const TDocumentLayoutState& S)
{
    // Looks at the marks alone and reads no record, which makes it a cheap first test for
    // ValidHistoryPages.
    if (MainTextPrintInvalid(S) >= 0)
        return false;
    for (const auto* parts : {&S.TlApp, &S.TlNot})
        for (const auto& part : *parts)
            if (ChangedBefore(*part, INT32_MAX))
                return false;
    return true;
}

bool HistoryPageValid(TPageHistory* History, int32_t i, const TDocumentLayoutState& S)
{
    if (History == nullptr || i < 0 || i >= History->Count())
        return false;
    std::unique_ptr<TDocumentLayoutState> scratch = S.CreateScratch();
    return RecordValid(*History, i, *scratch);
}

// Validity falls off once and stays off, so the first invalid record is
// found between a valid and an invalid one.
int32_t ValidHistoryPages(TPageHistory* History, const TDocumentLayoutState& S)
{
    if (History == nullptr || History->Count() == 0)
        return 0;
    const int32_t count = History->Count();
    if (HistoryAllValid(S))
        return count;
    std::unique_ptr<TDocumentLayoutState> scratch = S.CreateScratch();
    if (!RecordValid(*History, 0, *scratch))
        return 0;
    if (count == 1)
        return 1;
    if (RecordValid(*History, count - 1, *scratch))
        return count;
    // Both ends have been probed: record 0 is valid and the last is not, and the loop keeps it so.
    // With 9 records of which 0 to 3 are valid, the probes 4, 2 and 3 leave invalid at 4, which is
    // also the number of valid pages.
    int32_t valid = 0;
    int32_t invalid = count - 1;
    while (invalid - valid > 1) {
        const int32_t mid = (valid + invalid) / 2;
        (RecordValid(*History, mid, *scratch) ? valid : invalid) = mid;
    }
    return invalid;
}

int32_t PositionToPage(TPageHistory* History, int32_t A, const TDocumentLayoutState& S)
{
    if (History == nullptr || History->Count() == 0)
        return -1;
    std::unique_ptr<TDocumentLayoutState> scratch = S.CreateScratch();
    const int32_t last = History->Count() - 1;
    // A page's end belongs to the next page, so a position at the end of the last page has none.
    // With a single record, the next test then always answers 1.
    if (A >= ReachedAt(*History, last, *scratch))
        return -1;
    if (A < ReachedAt(*History, 0, *scratch))
        return 1;
    int32_t before = 0;  // its page ends at or before A
    int32_t beyond = last;
    // The search relies on the ends not falling from page to page. With ends 100, 250 and 400,
    // position 250 probes record 1, whose end is not beyond it, and the answer is page 3.
    while (beyond - before > 1) {
        const int32_t mid = (before + beyond) / 2;
        (ReachedAt(*History, mid, *scratch) > A ? beyond : before) = mid;
    }
    return beyond + 1;
}
