#include "print/pagestate/TDocumentLayoutState.h"

#include "core/files/TypedStream.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "print/TCatFile.h"
#include "print/TEFLine.h"
#include "print/parts/TeilPageText.h"

namespace {

// A part printed on the page ended the page with a split entry and placed
// lines of it on this page: the next page goes on with it. A page that
// placed nothing of the split entry would be followed by the
// same page again and again: no progress, no next page.
bool LayoutStateHasEntriesToContinue(const TDocumentLayoutState& State)
{
    for (const auto* parts : {&State.TlApp, &State.TlNot})
        for (const auto& part : *parts) {
            const TAppNotFile* AN = part->AN();
            if (AN == nullptr || part->L0.empty() || !TeilPageText::IsPrintedOnPage(*AN))
                continue;
            const TAppNotL& S = part->L0[0];
            if (S.Unvollst && S.StB.ActPos > S.StA.ActPos)
                return true;
        }
    return false;
}

}  // namespace

TDocumentLayoutState::TDocumentLayoutState(TDateiBasic* AD, TTxtFile* ACatTxtFile) : D(AD), CatTxtFile(ACatTxtFile)
{
    TxtSpBlock.resize(2);
    FHeaderRefs.FCatText = ACatTxtFile;
}

TDocumentLayoutState::~TDocumentLayoutState() = default;

void TDocumentLayoutState::CreateParts()
{
    TlApp.clear();
    TlNot.clear();
    for (int32_t i = 0; D != nullptr && i < D->GetDCFileCount(); ++i) {
        TDCFile* part = D->GetDCFile(i);
        if (auto* app = dynamic_cast<TAppFile*>(part))
            TlApp.push_back(std::make_unique<TTeil>(app));
        else if (auto* notes = dynamic_cast<TNotFile*>(part))
            TlNot.push_back(std::make_unique<TTeil>(notes));
    }
}

std::unique_ptr<TDocumentLayoutState> TDocumentLayoutState::CreateScratch() const
{
    auto scratch = std::make_unique<TDocumentLayoutState>(D, CatTxtFile);
    auto copyParts = [](const std::vector<std::unique_ptr<TTeil>>& from, std::vector<std::unique_ptr<TTeil>>& to) {
        for (const auto& part : from) {
            to.push_back(std::make_unique<TTeil>(part->AN(), true));
            to.back()->SPosA = part->SPosA;
        }
    };
    copyParts(TlApp, scratch->TlApp);
    copyParts(TlNot, scratch->TlNot);
    CopyHeaderState(FHeaderRefs, scratch->FHeaderRefs);
    return scratch;
}

std::vector<TTeil*> TDocumentLayoutState::AllParts() const
{
    std::vector<TTeil*> parts;
    for (const auto* list : {&TlApp, &TlNot})
        for (const auto& part : *list)
            parts.push_back(part.get());
    return parts;
}

int32_t TDocumentLayoutState::ReachedMainTextPos() const
{
    return CatTxtFile != nullptr ? CatTxtFile->TextFilePos1(L0.StB.ActPos) : L0.StB.ActPos;
}

int32_t TDocumentLayoutState::ResumePosition() const
{
    if (CatTxtFile == nullptr || D == nullptr)
        return L0.StB.ActPos;
    // A page that ends inside notes carried into the text goes on in them:
    // everything inserted before the main text resumes stays.
    if (auto* cat = dynamic_cast<TCatFile*>(CatTxtFile); cat != nullptr && !cat->Links().empty()
                                                     && !cat->IsInTxtFile(L0.StB.ActPos)) {
        const int32_t next = cat->FileStartAfter(D->TxtFile(), L0.StB.ActPos);
        return next < 0 ? cat->PosLast() : cat->FilePos2Pos(D->TxtFile(), next) - 1;
    }
    const int32_t back = CatTxtFile->FilePos2Pos(D->TxtFile(), ReachedMainTextPos());
    return back >= 0 ? back : L0.StB.ActPos;
}

// Inside a concatenated text three 01 bytes end one document's text, so a
// position before them has no more text of its own to lay out. Entries
// reached by the last lines may need more room than the text's last page
// has: the pages go on with them alone, so none is dropped.
void TDocumentLayoutState::UpdateHasNextPage()
{
    if (CatTxtFile == nullptr)
        return;
    const int32_t A = L0.StB.ActPos;
    const int32_t end = CatTxtFile->PosLast() - 5;
    HasNextPage = !(CatTxtFile->Pos2RightChar(A) >= end
                    || (CatTxtFile->GetChar(A) == 1 && CatTxtFile->SearchUntil(A, end, "\x01\x01\x01") >= 0))
                  || LayoutStateHasEntriesToContinue(*this);
}


void TDocumentLayoutState::WriteRecord(QIODevice& s, bool AsRead, bool Standalone) const
{
    StreamWriteInteger(s, nSeite);
    StreamWriteInteger(s, AsRead ? RecordedResumePos : ResumePosition());
    StreamWriteInteger(s, nAbschnitt);
    StreamWriteBoolean(s, DocumentAnmDone);
    StreamWriteInteger(s, nAbstaende);
    StreamWriteByte(s, AbschnittsWechsel);
    FTxtStA.WriteToStream(s);
    StreamWriteInteger(s, nZeile);
    L0.WriteToStream(s);
    TxtSpBlock[0].WriteToStream(s);
    for (const auto& part : TlApp)
        part->WriteToStream(s, AsRead, Standalone);
    for (const auto& part : TlNot)
        part->WriteToStream(s, AsRead, Standalone);
    FHeaderRefs.WriteToStream(s);
    for (int32_t v : {YHeader, PageTop, FTxtPrintHoehe[0], FTxtPrintHoehe[1], TxtPZeile1, BeforePage1, BeforePage2})
        StreamWriteInteger(s, v);
}

void TDocumentLayoutState::ReadRecord(QIODevice& s)
{
    TEFLine::TReading reading(D);
    nSeite = StreamReadInteger(s);
    RecordedResumePos = StreamReadInteger(s);
    nAbschnitt = StreamReadInteger(s);
    DocumentAnmDone = StreamReadBoolean(s);
    nAbstaende = StreamReadInteger(s);
    AbschnittsWechsel = StreamReadByte(s);
    FTxtStA.ReadFromStream(s);
    nZeile = StreamReadInteger(s);
    L0.ReadFromStream(s);
    TxtSpBlock[0].ReadFromStream(s);
    for (const auto& part : TlApp)
        part->ReadFromStream(s, false);
    for (const auto& part : TlNot)
        part->ReadFromStream(s, false);
    FHeaderRefs.ReadFromStream(s);
    for (int32_t* v : {&YHeader, &PageTop, &FTxtPrintHoehe[0], &FTxtPrintHoehe[1], &TxtPZeile1, &BeforePage1,
                       &BeforePage2})
        *v = StreamReadInteger(s);
}

bool TDocumentLayoutState::CanCutTo(const TDocumentLayoutState& R) const
{
    if (R.TlApp.size() != TlApp.size() || R.TlNot.size() != TlNot.size())
        return false;
    for (size_t i = 0; i < TlApp.size(); ++i)
        if (!TlApp[i]->CanCutTo(*R.TlApp[i]))
            return false;
    for (size_t i = 0; i < TlNot.size(); ++i)
        if (!TlNot[i]->CanCutTo(*R.TlNot[i]))
            return false;
    return true;
}

void TDocumentLayoutState::AssignRecorded(const TDocumentLayoutState& R, bool Exec)
{
    nSeite = R.nSeite;
    RecordedResumePos = R.RecordedResumePos;
    nAbschnitt = R.nAbschnitt;
    DocumentAnmDone = R.DocumentAnmDone;
    nAbstaende = R.nAbstaende;
    AbschnittsWechsel = R.AbschnittsWechsel;
    FTxtStA = R.FTxtStA;
    nZeile = R.nZeile;
    L0 = R.L0;
    TxtSpBlock[0] = R.TxtSpBlock[0];
    for (size_t i = 0; i < TlApp.size() && i < R.TlApp.size(); ++i)
        TlApp[i]->AssignRecorded(*R.TlApp[i], Exec);
    for (size_t i = 0; i < TlNot.size() && i < R.TlNot.size(); ++i)
        TlNot[i]->AssignRecorded(*R.TlNot[i], Exec);
    CopyHeaderState(R.FHeaderRefs, FHeaderRefs);
    YHeader = R.YHeader;
    PageTop = R.PageTop;
    FTxtPrintHoehe = R.FTxtPrintHoehe;
    TxtPZeile1 = R.TxtPZeile1;
    BeforePage1 = R.BeforePage1;
    BeforePage2 = R.BeforePage2;
    if (Exec)
        if (auto* cat = dynamic_cast<TCatFile*>(CatTxtFile))
            cat->ClearFrom(RecordedResumePos);
}

// Only what the record holds; the caches stay this state's own.
void TDocumentLayoutState::CopyHeaderState(const THeaderRefs& from, THeaderRefs& to)
{
    to.FALeftPage = from.FALeftPage;
    to.FAPage = from.FAPage;
    to.FAPageEnd = from.FAPageEnd;
    to.FKapitelSeite1 = from.FKapitelSeite1;
    to.FKapitelSeite2 = from.FKapitelSeite2;
    to.FKapitelZeile1 = from.FKapitelZeile1;
    to.FKapitelZeile1E = from.FKapitelZeile1E;
    to.FKapitelZeile2 = from.FKapitelZeile2;
}
