#pragma once

#include "core/numbers/Geometry.h"

#include <QPoint>
#include <cstdint>
#include <optional>

// The marked areas of a facsimile and how the user edits them: the
// activity, marking with the mouse, the keyboard edits and the line
// tracking that proposes the box of the next word or line while a page is
// transcribed. All coordinates are pixels of the picture as stored (origin
// top-left, independent of the zoom); rectangles are (left, top, right,
// bottom) with right and bottom the largest coordinates inside.
//
// A rectangle is a polygon of four points: P0 where the mouse went down,
// P1 (x of the opposite corner, y of P0), P2 the opposite corner, P3 (x of
// P0, y of P2). Polygons of one or two points exist only while drawn.
class TFacsimileSelection {
public:
    enum TActivity : int32_t { Move = 0, MarkRectangles = 1, FindLink = 2, MarkPolygons = 3 };
    enum TArrow { ArrowLeft, ArrowRight, ArrowUp, ArrowDown };

    TFacsimileSelection() { ResetTracking(); }

    // The edges that limit edits and proposals.
    void SetPictureSize(int32_t width, int32_t height);

    const TPolygonArray& Polygons() const { return FSel; }
    bool IsEmpty() const { return FSel.empty(); }
    void Set(const TPolygonArray& polygons) { FSel = CopyPolygons(polygons); }
    void Clear() { FSel.clear(); }

    int32_t Activity() const { return FActivity; }
    // Every activity but marking rectangles starts from an empty selection.
    void SetActivity(int32_t activity);
    // The picture menu's items: the activity, or Move when it is on already.
    void ToggleActivity(int32_t activity);

    // A left-button gesture in a marking activity; points in picture pixels.
    void MouseDown(TPoint at, bool ctrl);
    void MouseMove(TPoint at);
    void MouseUp(TPoint at);
    bool IsMarking() const { return FMarking; }

    // Backspace: the last rectangle, or the last point of the last polygon
    // (and the polygon once it has fewer than two). False: nothing changed.
    bool Backspace();
    // An arrow key on the last rectangle: steps of 5 pixels, 1 with Ctrl;
    // Shift moves all four points, else the edge opposite P0. False when
    // the last polygon is not a rectangle.
    bool MoveByArrow(TArrow arrow, bool shift, bool ctrl);

    // The area a link gets: none for an empty selection or a first polygon
    // of fewer than three points; else a copy, and the line tracking
    // learns the selection's bounding box.
    std::optional<TPolygonArray> LinkArea();

    // Line tracking, reset by every picture load.
    void ResetTracking();
    void Track(const TRect& box);
    // The box of the next word after the last link; false while the last
    // box is undefined.
    bool ProposeNextWord();
    // A 10-pixel box below the line's first box; the last box becomes
    // undefined. False before any link.
    bool ProposeNextLine();
    bool HasLastRect() const;

    static constexpr int32_t Undefined = int32_t(0x80000001);
    static constexpr int32_t ArrowStep = 5;
    static constexpr int32_t ProposedWidth = 10;

    TRect LeftRect;   // where the current line starts, left to right
    TRect RightRect;  // where the current line starts, right to left
    TRect LastRect;   // the box of the last link; all fields Undefined when none
    bool RTL = false;

private:
    void SetProposal(int32_t x0, int32_t x1, int32_t top, int32_t bottom);
    TPoint Limited(TPoint p) const;
    void MarkTo(TPoint at);

    TPolygonArray FSel;
    int32_t FActivity = Move;
    bool FMarking = false;      // a marking gesture runs
    int32_t FPictureWidth = 0;  // pixels
    int32_t FPictureHeight = 0;
};

// A point of the picture box at zoom z in picture pixels: (Round(x / z),
// Round(y / z)), halves to even.
TPoint FacsimilePicturePoint(QPoint boxPoint, double zoom);

// The scroll position on one axis while a marking drag passes the view's
// edge: at (zoomed pixels) left of the position pulls it there; right of
// position + client it becomes the smaller of range - client and
// at - client. Unchanged otherwise.
int32_t MarkingAutoScroll(int32_t at, int32_t position, int32_t client, int32_t range);
