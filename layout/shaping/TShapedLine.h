#pragma once

#include "core/format/TTab.h"
#include "layout/shaping/TCommonLineSettings.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TCaretZeile;
class TDateiFormatBasic;
class TDCFile;
class TDCFileX;
class TDeviceContext;
class THeaderRefs;
class TRun;
struct TAbsatz;
struct TLineResult;
struct TTextStatus;

// One call of the shaping line engine: builds the line as runs in logical
// order, re-laying out the whole line after every run (levels, visual
// order, tabs, widths), breaks it, computes its height, advances the text
// status and, when asked, aligns, justifies and draws it. Everything it
// makes lives for the call; the runs stay until the object goes so that
// tests can look at the finished line.
//
// Units: x values, widths and heights are fine units (1/10000 mm) until
// drawing; a run's Left, LeftMrg and RightMrg are logical units (1/100 mm).
// Visual places index Visual, which gives the logical run shown there.
class TShapedLine {
public:
    // A stretch of places between two tabs justified to Width (tab stops
    // with fill value 1).
    struct TTabRegion {
        int32_t First = 0;
        int32_t Last = 0;
        int32_t Width = 0;
    };

    TShapedLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t X, TCaretZeile* CaretZeile,
                uint32_t& Flags, THeaderRefs& HeaderRefs, TLineResult& Result);
    ~TShapedLine();
    TShapedLine(const TShapedLine&) = delete;
    TShapedLine& operator=(const TShapedLine&) = delete;

    void Run();

    // The finished line, for tests.
    const std::vector<std::unique_ptr<TRun>>& Runs() const { return FRuns; }
    const std::vector<uint8_t>& Levels() const { return FLevels; }
    const std::vector<int32_t>& Visual() const { return FVisual; }
    const std::vector<TTabRegion>& TabRegions() const { return FTabRegions; }
    int32_t Rest() const { return FRest; }
    int32_t LineLeft() const { return FLineLeft; }
    int32_t LineWidth() const { return FLineWidth; }
    int32_t FirstPlace() const { return FFirstPlace; }
    int32_t LastPlace() const { return FLastPlace; }
    int32_t JustFirst() const { return FJustFirst; }
    int32_t JustLast() const { return FJustLast; }
    const TCommonLineSettings& Settings() const { return LS; }

    // Positioning (TShapedLineLayout.cpp).
    void LayoutRuns();
    // Whether a line of left-to-right runs without tabs or drop capitals
    // in a left-to-right paragraph is placed, while it is read, by the sum
    // of its widths rather than in full; both give the same rest. Off only
    // for tests that compare the two.
    static bool& SimplePlacing();
    // Alignment and justification (TShapedLineJustify.cpp): Left of every
    // run moved, justification amounts and margins set.
    void AlignLine();
    void Justify(int32_t first, int32_t last, int32_t bound, int32_t V);

private:
    struct TPendingTab {
        char Kind = 0;  // 0: none
        int32_t P = 0;
        int32_t XAtTab = 0;
        bool RegionAdded = false;
    };

    // Set-up and the run loop (TShapedLine.cpp).
    void SetUp();
    void StartCaretLine();
    void MeasureInPrintMode();
    void ColumnEdges();
    void SpaceBefore();
    void NewRun();
    void ReadRuns();
    void ReadSteps();
    void PlaceWhileReading();
    bool SimpleRunsSoFar();
    void SimpleRest();
    bool OverflowStops() const;
    void MakeDropCap(TRun& run);
    void BreakLine();
    void TryHyphenation();
    bool IsBadBreak(int32_t i) const;
    bool HasDirectionChange(int32_t last) const;
    void FreeRunsAfter(int32_t i);
    void ForceFit();
    bool HasContentBefore(int32_t k) const;
    void EndLine();
    void LineHeight();
    void DropCapWidth();
    void UpdateStatus();
    void DropCapHeight();
    void ManualHyphenationBookkeeping();
    void LineCounters();
    void CaretPositions();
    bool ParaRTL() const;
    bool Printing() const;
    int32_t Zeile() const;  // tenths of a point, held within bounds

    // Positioning.
    void SetLevels();
    void Flip(int32_t k);
    bool IsRTLAt(int32_t k) const { return (FLevels[size_t(k)] & 1) != 0; }
    bool IsNeutral(int32_t k) const;
    bool IsWhite(int32_t k) const;
    bool FormatDirectionIsParagraphs(int32_t k) const;
    void NeutralRuns0901();
    void Boundaries();
    QString BidiText(int32_t k) const;
    void BidiLevels();
    void VisualOrder();
    void CountedPlaces();
    void Edges();
    void PlaceRightToLeft();
    void PlaceLeftToRight();
    bool PlaceTabRightToLeft(int32_t i, int32_t& x, int32_t& regionStart);
    bool PlaceTabLeftToRight(int32_t l, int32_t& x, int32_t& regionStart);
    void CatchTab(TRun& run, const TTab& tab, int32_t p, int32_t& x, const TTabRegion& region);
    void AlignPendingTab(int32_t& x, int32_t from, int32_t to);
    void VerticalExtents();
    TRun& At(int32_t place) const;

    // Justification.
    char EffectiveAlign() const;
    void ClearJustification();
    void SetMargins();

    // Drawing (TShapedLineDraw.cpp).
    void DrawLine();
    void DrawBackgrounds(int32_t top, int32_t baseline, int32_t bottom);
    void DrawUnderlines();
    void DrawTabLeaders();
    void DrawBarTabs(int32_t top, int32_t bottom);
    void DrawMarks(int32_t top, int32_t bottom);

    TDeviceContext& FDC;
    TDCFile& FFile;
    TDateiFormatBasic& FFormat;
    TTextStatus& FTS;
    int32_t FWidth;
    int32_t FModus;
    int32_t FX;
    TCaretZeile* FCaret;
    uint32_t& FFlags;
    THeaderRefs& FHeaderRefs;
    TLineResult& FResult;

    TCommonLineSettings LS;
    std::unique_ptr<TDCFileX> FReader;
    std::vector<std::unique_ptr<TRun>> FRuns;
    int32_t FStartPos = 0;
    bool FManual = false;
    uint32_t FPrintFlags = 0;  // the print-mode measurement's Flags word
    int32_t FH = 0;            // the line's height so far
    int32_t FSpaceBefore = 0;
    int32_t FAscentPart = 0, FDescentPart = 0;
    int32_t FDropCapYIn = 0;

    // Columns and the line.
    int32_t FColLeft = 0, FColRight = 0, FLineStart = 0, FLineLeft = 0, FLineWidth = 0;

    // Positioning state of the last LayoutRuns.
    std::vector<uint8_t> FLevels;
    std::vector<bool> FRunRTL;         // each run's own direction
    std::vector<int32_t> FVisual;
    int32_t FLastIndex = 0;
    int32_t FFirstPlace = 0, FLastPlace = 0, FJustFirst = 0, FJustLast = 0;
    int32_t FLeftX = 0, FRightX = 0, FLeftLimit = 0;
    int32_t FRest = 0;
    std::vector<TTabRegion> FTabRegions;
    TPendingTab FPending;
    int32_t FOben = 0, FUnten = 0, FMinAscent = 0, FMinDescent = 0;
    bool FHasDrop = false;

    int32_t FHyphRun = -2;     // -2 not tried, -1 tried without success
    bool FSimpleLine = false;   // every run read so far is simple
    int32_t FSimpleChecked = 0; // runs before this one are closed and simple
    std::vector<int64_t> FSimplePrefix;  // [k]: widths of runs 0 .. k-1 (fine units), closed runs only
    bool FPlacedSimply = false; // the last placing was the simple one
    bool FForcedBreak = false;
};
