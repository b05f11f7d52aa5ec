#pragma once

#include "platform/draw/TDrawObjects.h"
#include "platform/fonts/TFontKey.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QImage>
#include <functional>

class QPainter;
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// What a device context hands its target, once per primitive: the call in
// the caller's logical units (for the recording device) together with its
// device form (for painting), both worked out by the device context.

// Text or a run of glyphs on one baseline.
struct TTextRun {
    TFontKey Font;                 // as selected; height in logical units
    QString FontFile;              // the face that draws it
    int32_t FaceIndex = 0;
    QString FontStyle;             // style name of that face
    TColorRef Color = 0;
    bool Opaque = false;           // the cell behind the run is filled first
    TColorRef BackColor = 0xFFFFFF;
    QString Text;                  // empty for a glyph run
    std::vector<uint32_t> Glyphs;
    QPoint Origin;                 // logical: baseline at the left of the first glyph
    std::vector<int32_t> Advances; // logical, one per glyph
    double PixelSize = 0;          // em height in device pixels
    std::vector<QPointF> Positions;      // device: baseline point of each glyph
    QRectF DeviceCell;                   // device: the run's cell (for Opaque)
    std::vector<QRectF> DeviceDecorations;  // device: underline and strike-out bars
};

// A rectangle filled with a colour; Logical and Device include left/top and
// exclude right/bottom.
struct TFill {
    QRect Logical;
    QRect Device;
    TColorRef Color = 0;
};

// Connected line segments.
struct TLines {
    std::vector<QPoint> Logical;
    std::vector<QPoint> Device;
    TPen Pen;
    int32_t DeviceWidth = 1;  // pixels, at least 1
};

// A picture stretched into a rectangle: an image, or a painting routine
// that draws itself into the device rectangle (vector pictures).
struct TPictureRun {
    QRect Logical;   // left/top included, right/bottom excluded
    QRect Device;
    QImage Image;    // drawn when Paint is not set
    std::function<void(QPainter&, const QRectF&)> Paint;
    QString Kind;    // for logs: "bitmap", "svg" ...
};

enum class TClipOperation { None, Set, Intersect, Restore };

// A change of the clip region: the operation as asked (its logical
// rectangle, empty for None and Restore) and the device clip now in force.
struct TClipChange {
    TClipOperation Operation = TClipOperation::None;
    QRect Logical;
    std::optional<QRect> Device;  // no value: nothing is clipped
};

// Where a device context's primitives end up: a painter on a paint device,
// an image, or a log.
class TDrawTarget {
public:
    virtual ~TDrawTarget() = default;
    virtual int32_t DpiX() const = 0;  // device pixels per inch
    virtual int32_t DpiY() const = 0;
    virtual void DrawText(const TTextRun& run) = 0;
    virtual void Fill(const TFill& fill) = 0;
    virtual void DrawLines(const TLines& lines) = 0;
    virtual void Clip(const TClipChange& clip) = 0;
    // Whether primitives must reach the device in the order they were
    // drawn even where they cannot change each other's pixels: true for
    // files and logs, which keep the order itself.
    virtual bool KeepsDrawingOrder() const { return true; }
    // Targets that show nothing may leave pictures out.
    virtual void DrawPicture(const TPictureRun& picture) {}
    // Text files (PDF) keep what glyphs stand for where they do not show
    // their characters one by one (a ligature, a letter with its points
    // as one glyph, a cluster drawn in another order): the glyphs drawn
    // from BeginActualText to EndActualText stand for text, as a whole.
    // Spans do not nest. Other targets draw the glyphs alone.
    virtual bool KeepsActualText() const { return false; }
    virtual void BeginActualText(const QString& text) {}
    virtual void EndActualText() {}
};

// One primitive as recordings keep it.
using TDrawItem = std::variant<TTextRun, TFill, TLines, TClipChange, TPictureRun>;

// Hands a kept primitive to a target by its kind.
inline void DrawItem(TDrawTarget& target, const TDrawItem& item)
{
    struct TDrawByKind {
        TDrawTarget& Target;
        void operator()(const TTextRun& x) const { Target.DrawText(x); }
        void operator()(const TFill& x) const { Target.Fill(x); }
        void operator()(const TLines& x) const { Target.DrawLines(x); }
        void operator()(const TClipChange& x) const { Target.Clip(x); }
        void operator()(const TPictureRun& x) const { Target.DrawPicture(x); }
    };
    std::visit(TDrawByKind{target}, item);
}
