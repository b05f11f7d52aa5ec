#pragma once

#include "core/witnesses/TBlockMs.h"
#include "witnesses/roadmap/TRoadmapColumn.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TAppFile;
class TDatei;
class TTxtFile;

// The road map of a critical apparatus part as a model: columns along the
// main text, always contiguous from word 0, each with the lanes of the
// readings open in it. It is built lazily to the right (Build) and cut
// back when words change (ChangeWord); Layout places lanes and columns in
// pixels with the label measure the caller gives. Lane IDs come from one
// counter for the map's life, so a later build never reuses an ID of a
// lane carried over.
class TRoadmapModel {
public:
    explicit TRoadmapModel(TAppFile& AApp);

    TAppFile& App() const { return FApp; }
    TDatei& Datei() const;
    TTxtFile& Text() const;
    // The number of words of the main text.
    int32_t Words() const;

    // Extends the model until it covers LeftWord + 50 words; -1 builds the
    // first columns. Then computes the layout.
    void Build(int32_t LeftWord);
    // The words from W on changed: the last column starting at or before W
    // and all after it go when later columns exist. True when any went.
    bool ChangeWord(int32_t W);
    void Clear();

    // Places lanes and columns (Y, X, PaintWidth, Bottom) for the absolute
    // font height h, pixels.
    void Layout();
    void SetFontHeight(int32_t h) { FFontHeight = h; }
    int32_t FontHeight() const { return FFontHeight; }
    // Pixel width of a label; without one, 7 pixels a character.
    std::function<int32_t(const QString&)> MeasureLabel;
    // Called with a percentage while a build runs far ahead of the view.
    std::function<void(int32_t)> Gauge;

    const std::vector<TRoadmapColumn>& RR() const { return FRR; }
    const std::vector<TBlockMs>& AllMss() const { return FAllMss; }
    std::vector<bool>& MssShow() { return FMssShow; }
    const std::vector<bool>& MssShow() const { return FMssShow; }
    int32_t PaintWidth() const { return FPaintWidth; }
    int32_t Bottom() const { return FBottom; }

    bool IsShown(const TMs& ms) const;
    // Whether the lane is drawn: a shown witness, or none at all.
    bool IsDrawn(const TRoadmapLane& lane) const;
    // The widest label of the drawn lanes of a column, pixels.
    int32_t WidestLabel(const TRoadmapColumn& column) const;
    // Baseline of the witness's line on the lane; -1 when it is not drawn.
    int32_t WitnessY(const TRoadmapLane& lane, const TMs& ms) const;
    // Windows colour of a witness: its place among AllMss; black when unknown.
    uint32_t MssToColor(const TMs& ms) const;
    // The witness under map point (x, y): the first drawn lane of the
    // column there whose witness line lies from 2 pixels above to 1 pixel
    // below y (for a double click anywhere above as well). Gives the
    // witness, the column's W1 and the lane's W2.
    struct THit {
        bool Hit = false;
        TMs Ms;
        int32_t W1 = 0;
        int32_t W2 = 0;
    };
    THit HitTest(int32_t x, int32_t y, bool dblClick) const;
    // The column of a word: the last whose W1 is at most W (0 at least).
    int32_t ColumnOfWord(int32_t W) const;

private:
    struct TBuild;
    void CloseLastColumn(TBuild& b, int32_t W);
    void BringPresentTo(TBuild& b, int32_t W);
    void ScanBreakpoints(TBuild& b, int32_t W);
    void AlignLanesWithPresent(TBuild& b);
    void AddToAllMss(const std::vector<TBlockMs>& mss);
    void TakeRejoinEvents(TBuild& b, int32_t upTo, int32_t S);
    void AddEntry(TBuild& b, int32_t tag, int32_t W1, int32_t W2);
    std::vector<TMs> ReadingWitnesses(int32_t M1, int32_t M2);
    QString ReadingText(int32_t tag, int32_t W1, int32_t T1, int32_t T2, bool notPositive);
    int32_t LaneIDFor(const std::vector<TMs>& src, const TRoadmapColumn& column);
    void LayoutLanes();
    void LayoutColumns();

    TAppFile& FApp;
    std::vector<TRoadmapColumn> FRR;
    std::vector<TBlockMs> FAllMss;    // in the order first met
    std::vector<bool> FMssShow;       // one per FAllMss
    std::vector<TBlockMs> FUsedMss;   // documents without witness lists: collected once
    bool FGotUsedMss = false;
    int32_t FNextID = 1;
    int32_t FFontHeight = 12;
    int32_t FPaintWidth = 0;
    int32_t FBottom = 0;
};
