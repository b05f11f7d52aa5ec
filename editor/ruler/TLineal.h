#pragma once

#include "core/format/TAbsatzTeil.h"
#include "editor/ruler/TLinMark.h"

#include <QWidget>
#include <array>
#include <cstdint>

class TDChild;
class TDeviceContext;

// The ruler over the document windows: the paragraph part at the caret of
// the active window with its text column, a centimetre scale, the margins,
// the first-line indent and the tab stops. Dragging a marker or
// double-clicking edits the paragraph through the paragraph-format command
// 120, so the edit is recorded and undone like any other.
// Positions: tenths of a millimetre from the paragraph's start edge.
class TLineal : public QWidget {
public:
    static constexpr int32_t TabMarkers = 25;
    static constexpr int32_t SnapStep = 25;  // 2.5 mm without Alt

    explicit TLineal(QWidget* parent = nullptr);
    ~TLineal() override;

    TDChild* Child() const { return FChild; }
    // Sets the window shown (none disables the ruler) and updates.
    void SetChild(TDChild* Child);
    // Null disables the ruler; otherwise shows the part when it changed.
    void SetAbsatz(const TAbsatzTeil* A);
    void UpdateChild();

    const TAbsatzTeil& Abs() const { return FAbs; }
    double Zoomfactor() const { return FZoomfactor; }
    double Tmm2PixelFactor() const { return Ftmm2PixelX; }
    bool IsRTL() const;

    int32_t tmm2PixelX(int32_t T) const;
    int32_t Pixel2tmmX(int32_t P) const;
    int32_t XPos2Pixel(int32_t X, bool NoRTL = false) const;
    int32_t XPixel2Pos(int32_t X, bool NoRTL = false) const;
    // The drawing x of position p, logical units.
    int32_t XPos2Lu(int32_t p) const;

    // ---- markers ----
    TLinMark& ILeft() { return *FLeft; }
    TLinMark& IAll() { return *FAll; }
    TLinMark& IIndent() { return *FIndent; }
    TLinMark& IRight() { return *FRight; }
    TLinTab& ITab(int32_t i) { return *FTabs[size_t(i - 1)]; }  // 1 .. 25

    // A dragged position in steps of 2.5 mm, or of tenths with Alt.
    static int32_t Snapped(int32_t Position, bool Alt);
    // The drag of a marker: the pointer at ruler x (Alt: tenths of a
    // millimetre instead of 2.5 mm steps).
    void MarkMoved(TLinMark& Mark, int32_t RulerX, bool Alt);
    // The range a marker may take.
    void Limits(TLinMarkArt Art, int32_t& Min, int32_t& Max) const;
    void UserChange(TLinMark& Sender);
    void UserFormat(TLinMark& Sender);
    // A double click on the ruler itself at ruler x.
    void DoubleClickAt(int32_t RulerX);
    // A double click on a margin or indent marker.
    void MarkDoubleClicked();

    // Paints the enabled ruler's column, scale and default tabs on a
    // context whose mapping the ruler sets up; heightPx is the ruler's height.
    void PaintScale(TDeviceContext& DC, int32_t heightPx);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int32_t Indent() const;  // undefined counts as 0
    void PlaceMarkers();
    void SendCommand(int32_t id);

    TDChild* FChild = nullptr;  // not owned; cleared when the window goes
    TAbsatzTeil FAbs;
    int32_t SVonRand = 0;
    double FZoomfactor = 1.0;
    double Ftmm2PixelX = 1.0;
    bool FHasAbsatz = false;
    TLinMark* FLeft = nullptr;    // children of the ruler
    TLinMark* FIndent = nullptr;
    TLinMark* FRight = nullptr;
    TLinMark* FAll = nullptr;
    std::array<TLinTab*, TabMarkers> FTabs{};
};
