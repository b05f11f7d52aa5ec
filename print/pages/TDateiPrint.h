#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TParaVorl.h"
#include "print/pages/TStoredPagesAside.h"
#include "print/pagestate/RecordCarry.h"
#include "print/pagestate/TDocumentLayoutState.h"
#include "print/pagestate/TMainTextEdits.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TAppNotFile;
class TCatFile;
class TDatei;
class TDCFile;
class TDeviceContext;
class TDeviceMapping;
class TMainLineMeasure;
class TPageGroup;
class TPageHistory;
class TPageLayoutSteps;
class TProgress;
struct TUmbruchPage;

// The page layout of one document inside the layout of its group: the
// running state of the main text, the section and page numbering, the
// state of every apparatus and notes part and of the running headers
// (all in the layout state it extends), and the page history through which
// any stored page comes back. The group drives it page by page:
// BeginPage, BeginPageParts, lines while CanContinueOnPage, ClosePage,
// StorePage. Vertical values in fine units (1/10000 mm), document geometry
// in tmm.
//
// Invariants: after StorePage the state is that of the end of page nSeite
// and the history holds nSeite pages; TxtlSt is empty outside a page; lDC
// exists only between BeginPageParts and ClosePage.
class TDateiPrint : public TDocumentLayoutState {
public:
    // Throws EPageHistoryError when the history file cannot be made.
    TDateiPrint(TPageGroup* AOwner, TDatei* ADatei, TPageLayoutSteps* ASteps = nullptr);
    ~TDateiPrint();

    // Setting up the laid-out text and the parts.
    void InitTxtFile();
    void FreeTxtFile();
    void CreateTeile();
    void OnCatTxtInsert(int32_t N, int32_t M, int32_t lPC);

    // The page cycle.
    void ResetLayout();
    void NextSection();
    void BeginPage();
    void BeginPageParts();
    bool CanContinueOnPage();
    void ClosePage();

    // The main-text lines of the page. LayoutLine lays out the next line
    // and all that hangs on it (called while CanContinueOnPage); every
    // line can be taken back exactly (UndoLastLine). The group calls
    // TakeBackOverflow after a line that overfilled the page,
    // ApplyKeepRules at the page end, and TrimToSync to end parallel
    // documents level at its common synchronisation value Target
    // (IsLowest: this document defines it).
    void LayoutLine();
    void UndoLastLine();
    void TakeBackOverflow();
    void ApplyKeepRules();
    void TrimToSync(bool IsLowest, double Target);
    // The synchronisation value after the last line of the page.
    double SyncWert() const;
    // Places the lines of Block, a block of F's lines, in columns and, with
    // Justify or free space Extra (fine units), justifies it vertically;
    // by how much the block's height grew.
    int32_t BalanceColumns(TDCFile& F, TSpBlockInfo& Block, bool Justify, int32_t Extra);
    // a: 1 or 2 for a page of the spread, below 1 for either.
    bool PageHasContent(int32_t a);
    void StorePage();

    // Drawing values of page ActSeite (1 or 2) of the spread.
    void SetSeitenWerte(TDeviceMapping& uDC, uint8_t AnsichtModus, int32_t Page2Offset, uint8_t ActSeite);
    int32_t GetBezugsRand(const TSpZeile* SpB, TDCFile* F) const;  // tmm
    int32_t GetCaretBezugsRand(const TSpZeile* SpB, TDCFile* F) const { return -FMirrorY1; }

    // Running headers, footers and page numbers. CompleteHeaderRefs sets
    // the running references at the page's end; drawing a page sets its
    // number (SetHeaderPageNumber) and draws header, footer and number on
    // DC with the page's drawing flags and view mode.
    void CompleteHeaderRefs();
    void SetHeaderPageNumber();
    // A section's switch for its first and later pages: 2 always, 1 not on
    // the section's first page, 3 only there, 0 never.
    bool PrintOnThisPage(int32_t Switch) const;
    void DrawHeaderFooter(TDeviceContext& DC, uint32_t Flags, int32_t Mode);
    // The paragraph at Pos of the header/footer text, its first line's top
    // at Y less 80 % of its line spacing (fine units); nothing when Y < 0.
    void DrawHeaderFooterLine(TDeviceContext& DC, int32_t Pos, int32_t Y, uint32_t Flags, int32_t Mode);
    void DrawPageNumber(TDeviceContext& DC, int32_t Mode);

    // Drawing a stored page (print/draw/): this document's share of page
    // ActSeite (1 or 2) of the spread on DC in view mode Mode (Ansicht),
    // page 2 drawn Page2Offset (tmm) further right in the preview. Reads
    // the page values and changes none; DC's state is restored after.
    // Throws std::logic_error without DC.
    void DrawPage(int32_t Mode, int32_t ActSeite, int32_t Page2Offset);
    // The column header of line Z of F's block, whose top is Top (fine
    // units), ending at the line's top; its height, 0 without one.
    int32_t DrawColumnHeader(TDeviceContext& DC, TDCFile& F, int32_t Top, const TSpZeile& Z, uint32_t Flags,
                             int32_t Mode);
    // The extension formats of a line that starts a section, at Y (fine
    // units), with the paragraph format at Pos of F (none for part lines).
    void DrawLineExtras(TDeviceContext& DC, const TSpZeile& Z, int32_t Y, TDCFile& F, int32_t Pos, bool PartLine);
    // Part's separator line at Y (fine units), or Previous's when better.
    void DrawSeparator(TDeviceContext& DC, const TDCFile* Part, const TDCFile* Previous, int32_t Y,
                       const TAbsatz* Absatz);
    // T's block on page ActSeite. Previous is the part whose separator
    // line a part drawn next may take (line hierarchy); LineCounter the
    // running page-line counter of the parts.
    void DrawTeilBlock(TDeviceContext& DC, TTeil& T, const TDCFile*& Previous, int32_t& LineCounter, uint32_t Flags,
                       int32_t Mode, int32_t ActSeite);

    // The page history and the page-break state.
    bool HistoryPageValid(int32_t i);
    int32_t ValidHistoryPages();
    bool HistoryAllValid() const;
    void CutHistory(int32_t n);
    bool GetPageFromHistory(int32_t Nr);
    int32_t PositionToPage(int32_t A);
    void StoreUmbruchPage();

    // Stored pages taken back after an edit (print/pages/TDateiPrintRejoin):
    // before the history is cut back to V pages, the pages after V are set
    // aside when only the main text changed; once a page made again ends
    // in the state its stored page ended in, with the edits all before
    // it, the stored pages after it are taken back, their positions
    // carried over the edits as each is read (RejoinStoredPages, true when
    // it did).
    void SetAsideStoredPages(int32_t V);
    bool RejoinStoredPages();
    void DropStoredPages();
    bool HasStoredPagesAside() const { return FAside != nullptr; }
    const TMainTextEdits& MainTextEdits() const { return FMainEdits; }

    // Updates outdated references before paginating; the flags are shared
    // by the documents of the group.
    void DoAskUpdate(bool& AskUpdate, bool& DoUpdate);
    TTeil* AppNotToTeil(TAppNotFile* AN) const;

    // The apparatus and notes parts (print/parts/). Each keeps a page text
    // of the entries reached so far, laid out into entry lines; every line
    // of it can be taken back with the main-text line that brought it.
    void ResetTeil(TTeil& T);
    // Applies the part commands of AN whose tags start in N..A-1 to S.
    static void ScanTeilCommands(TAppNotFile& AN, TAppNotL& S, int32_t N, int32_t A);
    void SetTeilChapterPrint(TTeil& T);
    // Chapter printing and the start of the part's block on a new page.
    void BeginTeilPage(TTeil& T);
    void StartTeilPage(TTeil& T);
    void StartTeilPageMssList(TTeil& T);
    // One entry line; true when the part is done or the page is full.
    bool LayoutTeilLine(TTeil& T);
    bool TeilNeedsStepBack(TTeil& T);
    void PushTeilLine(TTeil& T);
    void PopTeilLine(TTeil& T);
    void TeilStepBack(TTeil& T);
    void TeilNextSPos(TTeil& T);
    void RelayoutChangedTeil(TTeil& T);
    void FinishTeilPage(TTeil& T);
    void RebuildMssList(TTeil& T);
    // Appends AN's text From..To to Buf inside the font span in force.
    static void CopyWithFontSpan(TDCFile& AN, int32_t From, int32_t To, QByteArray& Buf);
    void InsertBeforeNotes(TTeil& T);
    // Entry lines of every part on the page until each is done or split.
    void LayoutEntryLinesOfTeile();
    // The parts drawn in a block on the page, in the format's print order.
    std::vector<TTeil*> TeileOnPage() const;
    bool IsBeforeTextEnde(int32_t A);
    int32_t ConsolidationChangedFrom() const;

    // Properties.
    TDatei* Datei() const { return FDatei; }
    TTxtFile* TxtFile() const { return CatTxtFile; }
    const TTextStatus& TxtStA() const { return FTxtStA; }
    int32_t StAActPos() const { return FTxtStA.ActPos; }
    int32_t StBActPos() const { return L0.StB.ActPos; }
    const std::array<int32_t, 2>& TxtPrintHoehe() const { return FTxtPrintHoehe; }
    TSpBlockInfo& TxtSpB() { return TxtSpBlock[0]; }
    int32_t MirrorY1() const { return FMirrorY1; }
    int32_t nPrintedPages() const;
    int32_t Pagenumber() const { return L0.nPageNr; }
    QString FormattedPagenumber() const;
    THeaderRefs& HeaderRefs() { return FHeaderRefs; }
    TPageHistory* PageHistory() const { return FPageHistory.get(); }
    int32_t nDApp() const { return int32_t(TlApp.size()); }
    int32_t nDNot() const { return int32_t(TlNot.size()); }

    TPageGroup* Owner;                 // not owned
    TDeviceContext* DC = nullptr;      // not owned: the group's device while it draws a page
    TProgress* DrawProgress = nullptr; // not owned: pumped between the lines drawn
    bool SeiteFertig = false;
    int32_t FMirrorY1 = 0;             // tmm
    int32_t FirstNewChapterZeile = 0;  // 1-based line of the page; -1 none yet
    bool UnvollstErwuenscht = false;
    bool Unvollstaendig = false;
    bool ErsterAbstand = false;
    int32_t nSpaltenWechsel = 0;
    TAbsatz Abst{};
    TParaVorl ParaVorl{};
    std::unique_ptr<TDeviceMapping> lDC;  // owned, while a page is laid out
    // Remaining height of the page after the last arrangement, fine units;
    // negative when it overflows.
    int32_t GesamtHoehe = 0;
    TMainLineMeasure* LineMeasure = nullptr;  // not owned; the line engines unless a test sets another

private:
    // Drawing (print/draw/).
    void DrawMainText(TDeviceContext& DC, TTextStatus& TS, uint32_t Flags, int32_t Mode, int32_t ActSeite);
    void DrawPageGuidelines(TDeviceContext& DC);
    void ReportHeading(const TDeviceContext& DC, const TTextStatus& TS);
    void PumpDrawProgress();
    static bool StartsColumnRun(const TSpBlockInfo& B, int32_t i);
    static void ResetMarginStatus(TTextStatus& TS);

    void ContinueSplitEntry(TTeil& T);
    void NewLineSnapshot();
    void ReadParagraphFlags(bool StartsParagraph);
    void UpdateHeaderChapters(const std::vector<TKapitel>& Chapters);
    bool OnlyBlanksBefore(int32_t Pos);
    void UpdateSyncValue();
    bool SeekNextSync(TTxtlSt& S, int32_t X);
    void Arrange(int32_t Mode);
    void RestoreFromSnapshot();
    bool ShouldTrimToSync(bool IsLowest, double Target) const;
    bool SecondLastLineIsOrphan() const;
    void RestartCatFile();
    void ResetSections();
    void ResetPageNumber();
    void ResetRunningState();
    void ScanBeforePage();
    void MeasureBeforePage();
    void StartTextBlock();
    void CountPage();
    void SetStartFlags();
    void CloseConsolidatedCount();
    void ApplyNextSectionNumbering(const TAbschnitt& next);
    void FillTags(TUmbruchPage& page, bool withPageLines);
    bool IsMirroredPage() const;
    bool HasPrintedEntriesOn(int32_t a) const;
    int32_t SourcePos(int32_t A);

    void OnDocumentPartChange(TDCFile& F, int32_t N, int32_t lPC, int32_t M);
    bool MaySetAside(int32_t V) const;
    void CarryRestoredState(int64_t Mark);
    bool StoredPagesFollowOn(int32_t Page) const;
    bool WordsKeepTheirNumbers(int32_t Page);
    bool StoredPageMeets(int32_t Page);
    std::vector<int32_t> ReachedByStoredPages(int32_t Page) const;
    bool TakeBackPageTexts();
    void TakeBackStoredPages(int32_t Page, const std::vector<int32_t>& Reached);
    bool CarryOwed(TDocumentLayoutState& S, int64_t WrittenMark, const TPendingCarry& Owed) const;

    TDatei* FDatei;                                // not owned
    TPageLayoutSteps* FSteps;                      // not owned
    std::unique_ptr<TCatFile> FCatFile;            // owned when the document has end notes
    std::unique_ptr<TPageHistory> FPageHistory;    // owned; its file goes with it
    TMainTextEdits FMainEdits;                     // every edit of the main text, for carrying stored pages
    std::unique_ptr<TStoredPagesAside> FAside;     // while stored pages are set aside
    bool FKeepAside = false;                       // the next cut sets the pages aside
    // How the page texts moved for the stored page last compared, one per
    // part.
    std::vector<TPageTextShift> FPageTextCarry;
    // Per stored page (page 1 first): the number of the main-text word its
    // text ends at, and the position it reaches in the laid-out text as its
    // record was written.
    std::vector<int32_t> FPageEndWords;
    std::vector<int32_t> FPageReached;
    int32_t PageEndWord();
};
