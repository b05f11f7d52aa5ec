#pragma once

#include "document/seams/TPrintOutsBasic.h"
#include "document/text/part/TLocation.h"
#include "print/pages/TPageGroup.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QObject;
class TDatei;
class TDateiFormat;
class TDateiPrint;
class TDeviceContext;
class TIndexBuildFields;
class TPageDrawer;
class TPageLayoutSteps;
class TProgress;

// The laid-out form of a group of associated documents: document 1 (the
// master) and the documents of its list, made up together into one
// sequence of pages. It chooses which document fills the page next, keeps
// parallel documents level, balances spreads with floating notes, numbers
// the pages of the further documents from the first, stores every page in
// the documents' page histories and brings back any page from them, and
// sends finished pages to a print device. Documents are 1-based in every
// query. A group made for a document owns its layouts; the arrangement
// tests attach layouts owned elsewhere.
//
// Invariant: after CalcPage or GetPage the documents' states are those of
// the end of page nSeite() (0: before the first page).
class TPrintOuts : public TPrintOutsBasic, public TPageGroup {
public:
    TPrintOuts() = default;
    // The group of Datei: its layout first, then, when its format combines
    // files, the open documents of its list in list order. Steps: the
    // layouts' steps, the default ones unless given (not owned).
    explicit TPrintOuts(TDatei* Datei, TPageLayoutSteps* Steps = nullptr);
    TPrintOuts(const TPrintOuts&) = delete;
    TPrintOuts& operator=(const TPrintOuts&) = delete;
    ~TPrintOuts() override;

    // Takes the layout of the next document.
    void AddPO(std::unique_ptr<TDateiPrint> P);
    // The layout of the next document, owned elsewhere (a document laid
    // out on its own, a test driver).
    void AttachPO(TDateiPrint* P);

    int32_t nPO() const { return int32_t(FPO.size()); }
    TDateiPrint& PO(int32_t i) const { return *FPO[size_t(i - 1)]; }
    // The master's format; null when it has none.
    TDateiFormat* MasterFormat() const;
    TDateiFormat* Format(int32_t i) const;
    uint8_t FileCombination() const;

    // Facing pages: a layout that spreads the group over two sides, and
    // more than one document.
    bool TwoPages() const;
    // The first document of the second side; nPO + 1 without one.
    int32_t POZweiteSeite() const;
    // The side (1 or 2) of document i.
    int32_t nPOtoSeite(int32_t i) const;
    bool Page1IsEmpty() const;
    bool Page2IsEmpty() const;
    // Document i laid out text on the page; in the interleaved layouts
    // white space alone does not count.
    bool HasTextOnPage(int32_t i) const;

    // Places the blocks of the current page of every document (mode bit 0
    // final placement, bit 1 marks pages that would rather stay
    // incomplete); the free space in fine units, negative on overflow.
    int32_t Arrange(int32_t Mode);

    // ---- the page make-up (print/makeup/) ----

    // Makes page Nr current, from the history or by laying out the pages
    // up to it; with AllowEsc an Esc press stops the layout, the pages
    // made so far stay. Whether page Nr is current afterwards.
    bool GetPage(int32_t Nr, bool AllowEsc) override;
    // Lays out the page after the current one and makes it current.
    void CalcPage();
    // The page on which the master's main-text position A lies, laying
    // out pages as needed; -1 or 0 when it cannot be found.
    int32_t PositionToPage(int32_t A, bool AllowEsc);
    // Every document back to the start of its text.
    void ResetPages();
    // The smallest number of valid history pages of the documents; the
    // largest int32 for a group without documents.
    int32_t ValidHistory() const;
    bool IsValidHistory() const;
    bool HasNextPage() const;
    // Every document's page-break state gathers its needs.
    void GetNeed(bool WithExternal);
    // The share-lines options of the group, passed to the documents'
    // page-break states.
    void UpdateShareLines();

    // Builds the index Ind defines over the pages of the group, made up as
    // printing makes them, and writes it through Ind's writer (defined
    // beside the index builder in reference/).
    void MakeIndex(TIndexBuildFields& Ind);

    // Lays out every page from FromPage on with a progress window, so that
    // the documents' page-break data are complete; false when aborted.
    bool GetUmbruch(int32_t FromPage);
    bool GetUmbruch(bool Complete) override;

    // Draws the current page, one side or a facing pair, through the page
    // drawer: AnsichtModus 2 prints (device pages started through Device),
    // 4 previews; Page2Offset (1/100 mm) places the second side of a
    // preview; Faces 0 all, 1 odd numbers, 2 even, 3 left, 4 right. True
    // when a side was drawn.
    bool PrintPage(uint8_t AnsichtModus, int32_t Page2Offset, QObject* Wnd, int32_t Faces, TPrintDevice* Device);
    bool ShouldPrintSide(int32_t Side, int32_t n) const;
    // An empty device page where a skipped page number would have been
    // printed, so that recto and verso stay in step.
    void PrintGapPage(int32_t Side, int32_t n);
    void StartPrinting() { LastPrintedPage = -3; }

    // Layout sections nest; code that would start a layout checks.
    void PushIsLayouting() override { ++FIsLayouting; }
    void PopIsLayouting() override;
    bool IsLayouting() const { return FIsLayouting > 0; }
    bool GetIsLayouting() const override { return IsLayouting(); }
    // One step of the background work (TPrintOutsBackground.cpp): stage 0
    // starts a round, 1 prepares it, 2 lays out one page, 3 updates one
    // slice of one document's references, 4 consolidates the line counts
    // (and goes back to 1 when a page before the current one lost lines),
    // 5 stores them, -1 idle. False when idle.
    bool Timer() override;
    // The update of every document's references with a progress window,
    // repeated until the line counts hold (TPrintOutsReferences.cpp);
    // false when the layout was aborted or an update failed.
    bool FullUpdateReferences(bool DoComplain) override;
    // One consolidation step: the first page whose line count fell becomes
    // ConsolidatedPages, and its count the smaller of both rounds.
    void ConsolidateLines();
    int32_t UpdateStage() const override { return Update.Stage; }

    // The master's position reached in its laid-out text, and the same in
    // its own main text.
    int32_t ActPos1() const;
    int32_t ActPos1Orig() const;
    int32_t nPrintedPages() const;
    QString FormattedPagenumber() const;
    // The share of the documents' laid-out texts reached, 0.0 to 1.0.
    double Prozent() const;
    void SetPrintPrevWnd(QObject* W);
    // The device context pages are drawn on; not owned.
    void SetDC(TDeviceContext* ADC) { FDC = ADC; }
    TDeviceContext* DC() const { return FDC; }
    // The background step that runs the layout sets it, so that status and
    // questions wait.
    void SetBackgroundActivity(bool On) { FBackgroundActivity = On; }
    // The drawer of PrintPage; the installed one unless a test sets another.
    void SetPageDrawer(TPageDrawer* Drawer) { FDrawer = Drawer; }

    // TPageGroup.
    int32_t nSeite() const override { return FSeite; }
    int32_t ConsolidatedPages() const override { return FConsolidatedPages; }
    int32_t SeitenBreite() const override { return FSeitenBreite; }
    // Printing lays out on the printer's paper.
    void SetSeitenBreite(int32_t W) { FSeitenBreite = W; }
    // The page size of the master's format, as the group starts with.
    void TakeFormatPageSize();
    double Zoom() const override { return Zoomfactor; }
    TPrintDevice* PrintDevice() const override { return FPrintDevice; }
    bool BackgroundActivity() const override { return FBackgroundActivity; }
    uint8_t FileSync() const override;

    struct TUpdate {
        int32_t Stage = -1;
        int32_t iPO = 0;          // 1-based: the document whose references stage 3 updates
        TLocation HasChanged;     // first place the current round changed
        TLocation HasChangedAll;  // first place changed since stage 0
        int32_t FromPage = 1;     // first page to lay out again
    };

    int32_t GesamtHoehe = 0;       // fine units: the last dry run of a spread; negative overflows
    int32_t FConsolidatedPages = 0;
    TUpdate Update;
    int32_t LastPrintedPage = -3;  // printed number of the last side sent to a printer
    double Zoomfactor = 1.0;
    TProgress* WndLengthy = nullptr;  // not owned: the progress of a running full pagination
    int32_t SeitenHoehe = 0;          // tmm
    uint32_t CalcPageTime = 200;      // ms the last page took
    uint64_t LastCutHistory = 0;      // ms on the monotonic clock when the history was last cut back

private:
    bool SideIsEmpty(int32_t Side) const;
    // Making a page (TPrintOutsCalcPage.cpp).
    void ShowPageStatus();
    void FillPage();
    int32_t ChooseBySync(double MaxSync) const;
    int32_t ChooseRoundRobin(int32_t Previous) const;
    void BalancePage();
    void TrimToSync();
    bool TakeBackFromFirstSide();
    void NumberFurtherPages();
    void KeepWitnessStateOfEmptySides();
    bool TextLeft(int32_t i, int32_t Margin) const;
    void MarkComplete();
    void ApplyQueuedWordChanges();
    // Stored pages after an edit (TPrintOutsPages.cpp): a group of one
    // document sets them aside when its history is cut back and takes them
    // back once a page made again meets its stored one.
    void SetAsideStoredPages(int32_t V);
    bool RejoinStoredPages();
    void ShowStoredPage(int32_t Nr);
    // Drawing (TPrintOutsPrint.cpp).
    bool PrintFirstSide(int32_t Offset);
    bool PrintSecondSide(int32_t Offset);
    void DrawSide(int32_t Side, int32_t n, int32_t Offset);
    // Full pagination (TPrintOutsUmbruch.cpp).
    bool PaginateWithProgress(int32_t FromPage, uint32_t Needs);
    // Background work and reference updates.
    void StartBackgroundRound();
    int32_t LowestConsolidatedPages() const;
    void BackgroundPage();
    void BackgroundReferences();
    bool ReferenceSlice(TDatei& D);
    void NextDocumentToUpdate();
    void BackgroundConsolidation();
    bool KeepsLineCounts() const;
    void StoreConsolidation();
    std::vector<TDatei*> Documents() const;
    void StartFullUpdate(const std::vector<TDatei*>& docs);
    bool UpdateRounds(const std::vector<TDatei*>& docs);
    void ReportUpdate();

    std::vector<TDateiPrint*> FPO;                   // not owned unless in FOwned
    std::vector<std::unique_ptr<TDateiPrint>> FOwned;
    int32_t FSeite = 0;
    int32_t FSeitenBreite = 0;  // tmm
    int32_t FIsLayouting = 0;
    bool FBackgroundActivity = false;
    TPrintDevice* FPrintDevice = nullptr;  // not owned; while a page is drawn
    TDeviceContext* FDC = nullptr;         // not owned
    TPageDrawer* FDrawer = nullptr;        // not owned; null: the installed one
    uint8_t FAnsichtModus = 0;
    int32_t FFaces = 0;
};
