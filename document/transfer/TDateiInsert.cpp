// Inserting the main text of one document, with what it carries, into a
// part of this one: the steps before and after the translating walk, and
// the journal that puts the target back when an insertion fails.
#include "document/TDatei.h"

#include "core/GeneralProcs.h"
#include "core/sections/TFootnote.h"
#include "core/tables/UniqueIds.h"
#include "document/undo/TFrozenUndoSection.h"
#include "document/transfer/TInsertWalk.h"
#include "document/objects/TQRXObjects.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "document/undo/TUndoSigla.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/references/TFieldServices.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

namespace {

constexpr int32_t BusyFromBytes = 1000;  // source main texts longer than this raise the busy cursor
constexpr int64_t NewIDsBelow = 10000;   // footnote ids below this are renumbered
constexpr int32_t EmptyPart = 6;         // bytes of a part that holds nothing

// Raised while the header/footer follows the main text by hand, so that
// the main text's edits do not mirror their sections themselves.
class TManagingHeader {
public:
    explicit TManagingHeader(TDatei& D) : FD(D) { ++FD.ManagingHeader; }
    ~TManagingHeader() { --FD.ManagingHeader; }
    TManagingHeader(const TManagingHeader&) = delete;
    TManagingHeader& operator=(const TManagingHeader&) = delete;

private:
    TDatei& FD;
};

// Everything an insertion changes is recorded in the document's undo
// store: the part edits by the parts themselves, the format and the sigla
// as one record each at the end; a failed insertion is taken back whole.
class TInsertJournal {
public:
    explicit TInsertJournal(TDatei& D) : FD(D), FSection(D)
    {
        FTextChanged = FD.TextChanged;
        FFormat->Prepare1(*FD.Format, -1, -1);
        FSigla->Prepare1(*FD.Format);
    }
    TInsertJournal(const TInsertJournal&) = delete;
    TInsertJournal& operator=(const TInsertJournal&) = delete;

    void Close()
    {
        if (FClosed)
            return;
        FClosed = true;
        FSigla->Prepare2(*FD.Format);
        if (!FSigla->Diff.empty())
            FD.AddUndo(std::move(FSigla));
        // The first changed place is written with the format but is no
        // change of it: compared as it was, it makes no record of its own.
        const int32_t textChanged = FD.TextChanged;
        FD.TextChanged = FTextChanged;
        FFormat->Prepare2(*FD.Format, false);
        FD.TextChanged = textChanged;
        if (!FFormat->Diff.empty())
            FD.AddUndo(std::move(FFormat));
    }

    // Takes back every record made since the journal began.
    void RollBack()
    {
        Close();
        FSection.RollBack();
    }

private:
    TDatei& FD;
    TFrozenUndoSection FSection;
    bool FClosed = false;
    int32_t FTextChanged = -1;
    std::unique_ptr<TUndoDocumentFormat> FFormat = std::make_unique<TUndoDocumentFormat>();
    std::unique_ptr<TUndoSigla> FSigla = std::make_unique<TUndoSigla>();
};

// Whether the source has a notes or apparatus part, within the counts of
// the target, that holds more than its framing.
bool SourceHasEntries(TDateiFormat& F, TDateiFormat& S)
{
    for (int32_t n = 1; n <= std::min(F.nNot(), S.nNot()); ++n)
        if (S.NotFile(n)->PosLast() > EmptyPart)
            return true;
    for (int32_t n = 1; n <= std::min(F.nApp(), S.nApp()); ++n)
        if (S.AppFile(n)->PosLast() > EmptyPart)
            return true;
    return false;
}

bool IsEntryPart(TDateiFormat& F, TDCFile& FT)
{
    for (int32_t n = 1; n <= F.nNotApp(); ++n)
        if (static_cast<TDCFile*>(F.ANotApp(n)) == &FT)
            return true;
    return false;
}

// Numbered footnotes of the source with small ids get new unique ones.
void PairFootnotes(TTxtFile& source, std::map<int64_t, int64_t>& pairs)
{
    TFootnote FR;
    for (int32_t p = source.Search(0, "{ "); p >= 0; p = source.Search(p + 2, "{ "))
        if (source.ReadFootnote(p + 1, FR) && FR.IsRef == 0 && FR.Ref >= 1 && FR.Ref < NewIDsBelow)
            pairs.emplace(FR.Ref, NewUniqueId());
}

void PairTextReferences(TDateiFormat& S, bool Cut, std::map<int64_t, int64_t>& pairs)
{
    TFieldServices& fields = TFieldServices::Current();
    for (int32_t i = 0; i < S.DCFileCount(); ++i) {
        TDCFile& part = *S.DCFile(i);
        for (int32_t p = part.Search(0, "{"); p >= 0; p = part.Search(p + 1, "{")) {
            const uint8_t c = part.GetChar(p + 1);
            if (c != 'T' && c != 'E')
                continue;
            const std::unique_ptr<TTextFieldObject> field = fields.GetField(part, p);
            if (field == nullptr || !field->IsTextReference() || field->GetReferenceID() < 0)
                continue;
            const int64_t id = field->GetReferenceID();
            if (id < NewIDsBelow || !Cut)
                pairs.emplace(id, NewUniqueId());
        }
    }
}

// One header/footer section for every main-text section: the source's
// header/footer comes along, and the difference in section counts is
// made up at the section of the insertion. A source without any section
// tag brings no header/footer: the main text gained no section.
void FollowSections(TDatei& D, TDatei& DI, int32_t NN)
{
    TTxtFile& text = *D.Format->TxtFile;
    TTxtFile& source = *DI.Format->TxtFile;
    THdlFile& hdl = *D.Format->HdlFile();
    THdlFile& sourceHdl = *DI.Format->HdlFile();
    if (source.Search(1, "{S") < 0 || sourceHdl.PosLast() <= EmptyPart)
        return;
    const int32_t S = text.Pos2nAbschnitt(NN);
    const int32_t at = std::max(hdl.nAbschnitt2Pos(S), 1);
    hdl.InsertFrom(sourceHdl, 1, sourceHdl.PosLast() - 4, at - 1, at, false);
    const int32_t H = sourceHdl.Pos2nAbschnitt(sourceHdl.PosLast() - 6);
    const int32_t M = source.Pos2nAbschnitt(source.PosLast() - 6);
    const int32_t E = source.HasFinalSection() ? 0 : 1;
    for (int32_t d = H + E - M; d != 0; d += d > 0 ? -1 : 1) {
        if (d > 0)
            hdl.DelAbschnitt(S);
        else
            hdl.NeuerAbschnitt(S);
    }
}

// Where the source's entries go in a target entry part: before the
// paragraph of the first entry at word K or later, else at the end.
int32_t EntryInsertionPoint(TDCFile& part, int32_t K)
{
    TAppEintrag e;
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W"))
        if (part.ReadEintrag(p, e, nullptr) && e.W1 >= K) {
            const int32_t lineEnd = p > 1 ? part.SearchBack(p - 1, "\r\n") : -1;
            return lineEnd >= 0 ? lineEnd + 2 : 1;
        }
    return part.PosLast() - 3;
}

TDCFile* SourceEntries(TDateiFormat& S, char kind, int32_t n)
{
    TDCFile* part = kind == 'N' ? static_cast<TDCFile*>(S.NotFile(n)) : static_cast<TDCFile*>(S.AppFile(n));
    return part != nullptr && part->Search(0, "{W") >= 0 ? part : nullptr;
}

void InsertEntries(TDatei& D, TDatei& DI, TInsertTerms& terms)
{
    TDateiFormat& F = *D.Format;
    TDateiFormat& S = *DI.Format;
    TInsertWalk walk(terms);
    for (int32_t n = 1; n <= F.nNot(); ++n) {
        TDCFile& part = *F.NotFile(n);
        walk.InsertPart(part, SourceEntries(S, 'N', n), EntryInsertionPoint(part, terms.K), true);
    }
    for (int32_t n = 1; n <= F.nApp(); ++n) {
        TDCFile& part = *F.AppFile(n);
        walk.InsertPart(part, SourceEntries(S, 'A', n), EntryInsertionPoint(part, terms.K), true);
    }
}

void InsertSteps(TDatei& D, TDatei& DI, TDCFile& FT, bool WithNotes, bool Cut, double InsertID, int32_t NN)
{
    TDateiFormat& F = *D.Format;
    TDateiFormat& S = *DI.Format;
    TTxtFile& text = *F.TxtFile;
    TTxtFile& source = *S.TxtFile;
    const TBusyGuard busy(source.PosLast() > BusyFromBytes);
    const bool isMain = &FT == &text;
    TInsertTerms terms;
    terms.Target = &D;
    terms.Source = &DI;
    terms.Cut = Cut;
    terms.FromOtherDocument = InsertID != D.DateiID();
    terms.WithEntries = isMain && (WithNotes || InsertID < 0) && SourceHasEntries(F, S);
    if (DI.FObjects && DI.FObjects->Count() > 0)
        D.Objects();  // a new document gets its list here
    if (D.FObjects && DI.FObjects)
        D.FObjects->MakeNewIDs(*DI.FObjects, terms.ObjectIDs);
    if (isMain && terms.FromOtherDocument)
        PairFootnotes(source, terms.FootnoteIDs);
    if (S.UpdateTextRef)
        PairTextReferences(S, Cut, terms.TextRefIDs);
    if (terms.WithEntries) {
        D.UpdateWordChanges();
        terms.K = text.Pos2Wort(NN);
        terms.Nw = source.Pos2Wort(source.PosLast() - 3);
    }
    const bool entryTarget = !terms.WithEntries && IsEntryPart(F, FT);
    {
        const TManagingHeader managing(D);
        TInsertWalk(terms).InsertPart(FT, &source, NN, entryTarget);
        if (isMain)
            FollowSections(D, DI, NN);
    }
    if (terms.WithEntries) {
        text.ResetAll();
        // The walk moves the entries itself: the insertion's word change
        // must not move them again. The queue as it stood comes back on undo.
        D.AddWordChangesUndo();
        D.RestoreChangeWordQueue({});
        InsertEntries(D, DI, terms);
    }
}

}  // namespace

void TDatei::InsertFile(TDatei& DI, TDCFile& FT, bool WithNotes, bool Cut, double InsertID, int32_t NN)
{
    if (!Format || !DI.Format || NN < 1 || NN > FT.PosLast() - 3)
        return;
    TInsertJournal journal(*this);
    try {
        InsertSteps(*this, DI, FT, WithNotes, Cut, InsertID, NN);
    } catch (...) {
        journal.RollBack();
        throw;
    }
    journal.Close();
}

// The fragment lives as a document of its own only for the insertion.
void TDatei::PasteFragment(TDCFile& part, const QByteArray& Block, double DateiID, bool Cut, int32_t N,
                           bool WithNotes)
{
    TDatei* source = CreateVirtual(Block.constData(), int32_t(Block.size()));
    try {
        InsertFile(*source, part, WithNotes, Cut, DateiID, N);
    } catch (...) {
        source->CloseWithoutSaving();
        throw;
    }
    source->CloseWithoutSaving();
}
