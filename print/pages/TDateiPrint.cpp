/*
 * Lays out one document page by page, over the main text alone or, with end notes, over a text in
 * which the notes are joined to it. ResetLayout puts the state back before page one. A page then
 * goes through BeginPage, BeginPageParts, CanContinueOnPage between lines, and ClosePage. L0 is
 * the running state that carries on from page to page, FTxtStA holds the place where the page
 * began, and TxtlSt[0] the state before its first line; BeginPage sets up what the later steps
 * read and ClosePage drops it. The work on apparatus and note parts goes through the replaceable
 * FSteps.
 */
#include "print/pages/TDateiPrint.h"

#include "core/markup/TCommandStr.h"
#include "core/numbers/NumberFormatting.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/markup/TMarkupWalker.h"
#include "platform/TDeviceMapping.h"
#include "print/TCatFile.h"
#include "print/TCatHdlFile.h"
#include "print/lines/TMainLineMeasure.h"
#include "print/pages/TPageGroup.h"
#include "print/pages/TPageLayoutSteps.h"
#include "print/pagestate/TPageHistory.h"

#include <cstdlib>

namespace {

// Line 0 of a text block carries whether the page starts a paragraph.
constexpr uint16_t ParagraphEndFlag = 0x20;
// Lines are measured on a fixed-resolution device, so that page breaks are
// the same wherever the pages go.
constexpr int32_t DateiPrintMeasuringDpi = 1200;
// No synchronisation after the end of the source text.
constexpr double NoFurtherSync = 1073741823.0;

// Asked only after a section change: with these three letters the new section ends the page, with
// another one it may go on below on the same page.
bool StartsOnNewPage(char Weiter)
{
    return Weiter == 'P' || Weiter == 'O' || Weiter == 'E';
}

}  // namespace

// Without given steps the shared default ones are used, so FSteps is not null afterwards.
TDateiPrint::TDateiPrint(TPageGroup* AOwner, TDatei* ADatei, TPageLayoutSteps* ASteps)
    : TDocumentLayoutState(ADatei, static_cast<TTxtFile*>(ADatei->TxtFile())), Owner(AOwner), FDatei(ADatei),
      FSteps(ASteps != nullptr ? ASteps : &TPageLayoutSteps::Default())
{
    LineMeasure = &TMainLineMeasure::Printer();
    FDatei->UpdateWordChanges();
    InitTxtFile();
    TxtSpBlock.assign(2, TSpBlockInfo());
    FPageHistory = std::make_unique<TPageHistory>();
    // The history keeps a callback that holds this object's address, as does the notification
    // registered below, so the object must stay where it was made.
    FPageHistory->SetCarrier([this](TDocumentLayoutState& S, int64_t WrittenMark, const TPendingCarry& Owed) {
        return CarryOwed(S, WrittenMark, Owed);
    });
    FDatei->RegisterDCFileChange(true, true, TDCFileNotifyProc::Of<&TDateiPrint::OnDocumentPartChange>(*this));
}

// By object, not by routine: every layout of the document has the same one.
TDateiPrint::~TDateiPrint()
{
    std::erase_if(FDatei->DCFileNotifyAfterProcs, [this](const TDCFileNotifyProc& p) { return p.Object == this; });
}

// ---- the laid-out text and the parts ----

void TDateiPrint::InitTxtFile()
{
    TDateiFormat* format = FDatei->Format.get();
    if (format != nullptr && format->HasEndNotes()) {
        // The joined text is owned by FCatFile, while CatTxtFile only points to it or to the
        // document's own main text. CatTxtFile must therefore not be deleted through.
        FCatFile = TCatFile::Create(FDatei);
        FCatFile->SetInsertNotifyProc([this](int32_t N, int32_t M, int32_t lPC, const char*) { OnCatTxtInsert(N, M, lPC); });
        CatTxtFile = FCatFile.get();
    } else {
        CatTxtFile = static_cast<TTxtFile*>(FDatei->TxtFile());
    }
    FHeaderRefs.FCatText = CatTxtFile;
}

// Both pointers to the joined text go back to the main text before it is freed, so that neither is
// left dangling. Without a joined text there is nothing to do.
void TDateiPrint::FreeTxtFile()
{
    if (FCatFile == nullptr)
        return;
    CatTxtFile = static_cast<TTxtFile*>(FDatei->TxtFile());
    FHeaderRefs.FCatText = CatTxtFile;
    FCatFile.reset();
}

void TDateiPrint::CreateTeile()
{
    CreateParts();
}

// The section tag ahead keeps its place when text goes in before it.
void TDateiPrint::OnCatTxtInsert(int32_t N, int32_t M, int32_t lPC)
{
    // The M - N - 1 characters strictly between N and M give way to lPC new ones. With N = 10, M =
    // 14 and lPC = 5, three go and five come, so a tag at 20 moves to 22; a tag at or before N
    // stays.
    if (N < L0.PosAbschnitt)
        L0.PosAbschnitt += lPC - (M - N - 1);
}

// ---- reset ----

void TDateiPrint::ResetLayout()
{
    // A value of -1 means that no changed place is waiting; ClosePage tests for values from 0 up.
    for (int32_t i = 0; i < FDatei->GetDCFileCount(); ++i)
        if (auto* part = dynamic_cast<TDocumentDCFile*>(FDatei->GetDCFile(i)))
            part->PrintInvalid = -1;
    if (FDatei->Umbruch != nullptr)
        FDatei->Umbruch->InvalidateFromPage(0);
    // With no valid page left in the history, the text and the parts are built afresh as well. The
    // old text must be freed first, because InitTxtFile overwrites the owner and the pointers.
    if (ValidHistoryPages() < 1) {
        FreeTxtFile();
        InitTxtFile();
        CreateTeile();
    }
    // Pages put aside from page 0 on survive this one reset. The flag is cleared with it, so the
    // next reset drops the stored pages unless the flag is set again.
    if (FKeepAside && FAside != nullptr && FAside->From == 0) {
        FPageHistory->SetAside(0);
        FKeepAside = false;
    } else {
        DropStoredPages();
        FPageHistory->Cut(0);
    }
    nSeite = -1;
    FHeaderRefs.Invalidate(0);
    DocumentAnmDone = false;
    if (FCatFile != nullptr)
        RestartCatFile();
    L0.nAbschnittSeite = 0;
    L0.nAbschnittSeite1 = 0;
    nAbstaende = 0;
    BeforePage1 = 0;
    BeforePage2 = 0;
    for (auto* parts : {&TlApp, &TlNot})
        for (auto& part : *parts)
            FSteps->ResetPart(*this, *part);
    FTxtStA = TTextStatus();
    InitTextStatus(*CatTxtFile, 1, FTxtStA);
    FTxtStA.nKZeile = 1;
    // The page's start and the running state begin at the same place, since BeginPage treats the
    // stretch between the two as the previous page.
    L0.StB = FTxtStA;
    ResetSections();
    ResetPageNumber();
    ResetRunningState();
}

// The laid-out text starts again as the main text alone, with the
// document's header/footer sections.
void TDateiPrint::RestartCatFile()
{
    TTxtFile* main = static_cast<TTxtFile*>(FDatei->TxtFile());
    FCatFile->Clear();
    // Clear came first, so notes linked in by an earlier run are gone and the main text is the
    // only link.
    FCatFile->InsertLink(-1, 0, main, 0, main->PosLast() - 1, false);
    TCatHdlFile* hdl = FCatFile->CatHdlFile();
    if (main->HdlFile != nullptr && main->HdlFile->PosLast() > 0) {
        hdl->Rewrite();
        hdl->AppendFrom(*main->HdlFile, 0, main->HdlFile->PosLast() - 1);
    }
}

// A document without a format gets 0 for the synchronisation settings.
void TDateiPrint::ResetRunningState()
{
    for (int32_t i = 0; i < 4; ++i)
        FHeaderRefs.SetKapitelSeite1(i, QByteArray());
    FHeaderRefs.FKapitelSeite2.clear();
    L0.lKapitelS2.clear();
    FHeaderRefs.FALeftPage = 0;
    FHeaderRefs.FAPage = 0;
    FHeaderRefs.FAPageEnd = 0;
    FHeaderRefs.FKapitelZeile1E.clear();

    TDateiFormat* format = FDatei->Format.get();
    L0.SyncWert = 0;
    L0.nSyncs = 0;
    L0.LastSync = 0;
    L0.NextSync = 1;
    L0.SyncStrictness = format != nullptr ? format->FileSyncStrictness : 0;
    L0.FileCombination = format != nullptr ? format->FileCombination : 0;
    L0.XFlags = 0;
    L0.AbsFlags = 0;
    InitKapitel(L0.Kapitel, FDatei->DefaultChapter());
    L0.Kapitel.nKZeile = 0;

    TxtPZeile1 = 0;
    YHeader = 0;
    FTxtPrintHoehe = {0, 0};
    FirstNewChapterZeile = 0;
    nZeile = 0;
    SeiteFertig = false;
    ErsterAbstand = false;
    Abst = TAbsatz{};
    ParaVorl = TParaVorl{};
    HasNextPage = true;
}

// ---- the page cycle ----

void TDateiPrint::BeginPage()
{
    nSeite = -1;
    TDatei* master = FDatei->GetMaster();
    const QString masterPath = master != nullptr ? master->PathName() : QString();
    // Fixed line counts belong to the page numbering of one master document. If the master's path
    // is now another one they are dropped; having no master counts as an empty path.
    if (!FDatei->ConsolidatedNZeile.empty() && FDatei->ConsolidateMaster != masterPath) {
        FDatei->ConsolidatedNZeile.clear();
        FDatei->SetConsolidatedPages(0);
    }
    Unvollstaendig = false;
    for (auto* parts : {&TlApp, &TlNot})
        for (auto& part : *parts)
            part->RecalcLastPos = part->Fl->PosLast() - 5;
    SeiteFertig = false;
    nSpaltenWechsel = 0;

    NextSection();
    // The section and its page count are kept as they are at the top of the page, after
    // NextSection. FormattedPagenumber reads this copy, so a section that changes further down
    // does not alter the format of the page's number.
    L0.Abschnitt1 = L0.Abschnitt;
    L0.nAbschnittSeite1 = L0.nAbschnittSeite;

    // A negative count is handed on to this page as a positive one, anything else starts at 0: -2
    // becomes 2, 3 becomes 0.
    nAbstaende = nAbstaende < 0 ? -nAbstaende : 0;
    ErsterAbstand = true;
    // ClosePage empties the list, so entry 0 is normally made here from L0. Cutting to one entry
    // also removes the lines of a page that was not closed.
    if (TxtlSt.empty())
        TxtlSt.push_back(L0);
    TxtlSt.resize(1);

    // Must run before FTxtStA is set below: until then FTxtStA still marks where the previous page
    // began and L0.StB where it ended, which is the range to scan.
    ScanBeforePage();
    MeasureBeforePage();
    FTxtStA = L0.StB;
    TTxtlSt& before = TxtlSt[0];
    before.AbsFlags = 0;
    before.SetHeader(2);
    before.SetFooter(2);
    before.nSyncs = L0.nSyncs;
    before.LastSync = L0.LastSync;
    before.NextSync = L0.NextSync;
    StartTextBlock();
    FTxtStA.nPZeile = 1;
    FTxtStA.nSZeile = 1;
    nZeile = 0;
    nAbschnitt = CatTxtFile->Pos2nAbschnitt(FTxtStA.ActPos);
}

// "bp" commands of the previous page set or clear the line printed at the
// top of every page; the last one wins.
void TDateiPrint::ScanBeforePage()
{
    const int32_t from = std::max(FTxtStA.ActPos, 0);
    const int32_t to = L0.StB.ActPos;
    TMarkupWalker walker(*CatTxtFile);
    for (int32_t at = CatTxtFile->SearchUntil(from, to - 1, "{Q\\"); at >= 0;
         at = CatTxtFile->SearchUntil(at + 3, to - 1, "{Q\\")) {
        TCommandStr c;
        if (!walker.GetCommand(at + 1, c))
            continue;
        // A range that runs backwards clears the line just as the minus form does: 5 to 3 sets
        // both ends to 0.
        if (c.IsCommand("bp-") || (c.IsCommand("bp") && c.A1 > c.A2)) {
            BeforePage1 = 0;
            BeforePage2 = 0;
        } else if (c.IsCommand("bp")) {
            BeforePage1 = c.A1;
            BeforePage2 = c.A2;
        }
    }
}

void TDateiPrint::MeasureBeforePage()
{
    TDateiFormat* format = FDatei->Format.get();
    // PageTop is worked out anew for the page, so the height of the repeated line is added once
    // and does not pile up. BeforePage1 of 0 means there is no such line.
    PageTop = TmmToFine(format != nullptr ? format->PageTop : 0);
    if (BeforePage1 > 0)
        PageTop += CatTxtFile->PrintAsZeile(BeforePage1, BeforePage2, PageTop).H;
}

void TDateiPrint::StartTextBlock()
{
    TSpBlockInfo& block = TxtSpBlock[0];
    block.ResizeSpB(0);
    block.Hoehe = 0;
    TSpZeile& line0 = block.Zeile(0);
    // The flag is set or cleared explicitly, and read from FTxtStA, so BeginPage must have moved
    // that to the new page already.
    line0.Flags = FTxtStA.Absatz ? uint16_t(line0.Flags | ParagraphEndFlag) : uint16_t(line0.Flags & ~ParagraphEndFlag);
    TxtSpBlock.resize(2);
    TxtSpBlock[1] = block;
}

void TDateiPrint::BeginPageParts()
{
    // The parts begin before CountPage, so during this step L0 still has the previous page's
    // number.
    for (auto* parts : {&TlApp, &TlNot})
        for (auto& part : *parts)
            FSteps->BeginPageOfPart(*this, *part);
    CountPage();
    FHeaderRefs.SetKapitelSeite1(2, QByteArray());
    // Needs the number CountPage has just set. Entry 2 starts empty on every page, entry 3 only on
    // even ones, so an odd page still sees what the even page before it left.
    if (L0.nPageNr % 2 == 0)
        FHeaderRefs.SetKapitelSeite1(3, QByteArray());
    FirstNewChapterZeile = -1;
    lDC = std::make_unique<TDeviceMapping>(DateiPrintMeasuringDpi, DateiPrintMeasuringDpi);
    SetupDC(*lDC, Owner != nullptr ? Owner->Zoom() : 1.0);
    // SetStartFlags reads this paragraph format, so it must be loaded first.
    CatTxtFile->Pos2AbsatzFormat(1, Abst);
    ParaVorl.ID = -1;
    ParaVorl.Name.clear();
    SetStartFlags();
    const int32_t source = CatTxtFile->TextFilePos1(L0.StB.ActPos);
    TDCFile* sourceText = CatTxtFile->GetTextFile(L0.StB.ActPos);
    const int32_t sourceEnd = sourceText != nullptr ? sourceText->PosLast() : CatTxtFile->PosLast();
    // The last six positions of the source count as its end: with an end of 1000, a page starting
    // at 993 gets 0 and one starting at 994 is not synchronised further.
    TxtlSt[0].SyncWert = source < sourceEnd - 6 ? 0 : NoFurtherSync;
    L0.StB.YZeile = 0;
    L0.StB.nPZeile = 1;
    L0.StB.nSZeile = 1;
}

void TDateiPrint::CountPage()
{
    const int32_t step = L0.Abschnitt.TruePageNrStep();
    L0.nPageNr += step;
    // Keeps the next number ahead of the current one. Going from 4 to 5 with step 1, a next number
    // of 5 becomes 6, while one of 9 set in advance stays.
    if (L0.nPageNr >= L0.NaechsteSeite)
        L0.NaechsteSeite = L0.nPageNr + step;
    L0.nPageNr1 = L0.nPageNr;
    ++L0.nAbschnittSeite;
    ++L0.nAbschnittSeite1;
    nZeile = 0;
}

// Orphan and widow control of the first paragraph carry over from the
// state before the first line.
void TDateiPrint::SetStartFlags()
{
    L0.AbsFlags = 0;
    L0.SetHeader(2);
    L0.SetFooter(2);
    const uint16_t before = TxtlSt[0].AbsFlags;
    if (Abst.A[0].Waisenkontr == 1)
        L0.AbsFlags = uint16_t(before | 1);
    if (Abst.A[0].Witwenkontr == 1)
        L0.AbsFlags = uint16_t(L0.AbsFlags | before | 2);
    // With no earlier flags, both controls on give 0x403 and both off give 0x400. Earlier flags
    // are taken over only when at least one control is on.
    L0.AbsFlags = uint16_t(L0.AbsFlags | 0x400);
    TxtlSt[0].AbsFlags = L0.AbsFlags;
}

bool TDateiPrint::CanContinueOnPage()
{
    if (SeiteFertig)
        return false;
    if (L0.StB.ActPos >= CatTxtFile->PosLast() - 5)
        return false;
    if (L0.StB.Absatz) {
        if (Abst.A[0].Seitenumbruch == 1)
            return false;
        const int32_t columns = L0.Abschnitt.nSpalten;
        // Column changes end the page once they reach the number of columns, but a single change
        // does not: two are needed with one or two columns, three with three.
        if (nSpaltenWechsel > 1 && nSpaltenWechsel >= columns)
            return false;
    }
    if (AbschnittsWechsel > 0 && StartsOnNewPage(L0.Abschnitt.Weiter))
        return false;
    if (Owner != nullptr) {
        const int32_t N = Owner->nSeite();
        const std::vector<int32_t>& counts = FDatei->ConsolidatedNZeile;
        if (N >= 1 && N <= Owner->ConsolidatedPages() && N <= int32_t(counts.size()))
            return nZeile < counts[size_t(N) - 1];
    }
    return true;
}

void TDateiPrint::ClosePage()
{
    const TSpBlockInfo& block = TxtSpBlock[0];
    // The next page goes on counting after the last line set; a page without lines leaves the
    // number as it was.
    if (block.nZ() > 0)
        L0.StB.nKZeile = block.Z(block.nZ()).nKZ + 1;
    for (auto& part : TlNot)
        FSteps->ClosePageOfPart(*this, *part);
    for (auto& part : TlApp)
        FSteps->ClosePageOfPart(*this, *part);
    FSteps->CompleteHeaderRefs(*this);
    // BeginPage lent these counters to entry 0; they must be taken back before TxtlSt is cleared
    // below, or the next page would start from old values.
    if (!TxtlSt.empty()) {
        L0.nSyncs = TxtlSt[0].nSyncs;
        L0.LastSync = TxtlSt[0].LastSync;
        L0.NextSync = TxtlSt[0].NextSync;
    }
    auto* main = static_cast<TDocumentDCFile*>(FDatei->TxtFile());
    // The changed place is dealt with once the laid-out pages reach it: with a change at 500, a
    // page ending at 480 leaves it waiting and one ending at 500 clears it.
    if (main->PrintInvalid >= 0 && SourcePos(L0.StB.ActPos) >= main->PrintInvalid)
        main->PrintInvalid = -1;
    TxtlSt.clear();
    lDC.reset();
    CloseConsolidatedCount();
}

// A page that takes another number of lines than fixed before changes the
// lines after it: their references are updated from the page's top.
void TDateiPrint::CloseConsolidatedCount()
{
    if (Owner == nullptr || Owner->nSeite() < 1)
        return;
    const int32_t N = Owner->nSeite();
    std::vector<int32_t>& counts = FDatei->ConsolidatedNZeile;
    // The first count for a page is only recorded and reports no change.
    if (int32_t(counts.size()) < N) {
        counts.resize(size_t(N), 0);
        counts[size_t(N) - 1] = nZeile;
    } else if (counts[size_t(N) - 1] != nZeile) {
        counts[size_t(N) - 1] = nZeile;
        // Counts of later pages are dropped, as they were taken when this page had another length.
        counts.resize(size_t(N));
        FDatei->TextChanged = SourcePos(FTxtStA.ActPos);
    }
}

int32_t TDateiPrint::SourcePos(int32_t A)
{
    return CatTxtFile->TextFilePos1(A);
}

bool TDateiPrint::IsBeforeTextEnde(int32_t A)
{
    if (FCatFile == nullptr)
        return A < CatTxtFile->PosLast() - 3;
    // Positions of the running text itself: once notes are linked in, the
    // source positions of two places may belong to different parts, and
    // the text's end is where the last notes end, not the main text.
    return A < FCatFile->PosLast() - 4;
}

TTeil* TDateiPrint::AppNotToTeil(TAppNotFile* AN) const
{
    const std::vector<std::unique_ptr<TTeil>>* parts = nullptr;
    if (dynamic_cast<TAppFile*>(AN) != nullptr)
        parts = &TlApp;
    else if (dynamic_cast<TNotFile*>(AN) != nullptr)
        parts = &TlNot;
    // Numbers count from 1. Null comes back for another kind of file or a number without a part,
    // so callers must check; the part stays owned by this object.
    if (parts == nullptr || AN->Nr < 1 || AN->Nr > int32_t(parts->size()))
        return nullptr;
    return (*parts)[size_t(AN->Nr) - 1].get();
}

// Counts that became smaller mean lines moved back to an earlier page.
int32_t TDateiPrint::ConsolidationChangedFrom() const
{
    const std::vector<int32_t>& now = FDatei->ConsolidatedNZeile;
    const std::vector<int32_t>& before = FDatei->LConsolidatedNZeile;
    const size_t common = std::min(now.size(), before.size());
    // With 40, 38, 41 before and 40, 36, 42 now, the result is 2; a larger count does not matter.
    // If none became smaller, the number of pages in both lists comes back, which is 0 when there
    // is no baseline and can equal the result for a drop on the last common page.
    for (size_t i = 0; i < common; ++i)
        if (now[i] < before[i])
            return int32_t(i) + 1;
    return int32_t(common);
}

int32_t TDateiPrint::nPrintedPages() const
{
    return FPageHistory->Count();
}

QString TDateiPrint::FormattedPagenumber() const
{
    return FormatNumber(L0.nPageNr1, uint8_t(L0.Abschnitt1.TruePageNrTyp()));
}
