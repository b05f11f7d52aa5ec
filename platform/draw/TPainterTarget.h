#pragma once

#include "platform/draw/TActualTextSpan.h"
#include "platform/draw/TDrawTarget.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <optional>
#include <unordered_set>
#include <vector>

class QPaintDevice;

// The glyphs of one face in the order a PDF writer first drew them, which
// is the order its font subset numbers them in (after the missing glyph).
struct TFaceGlyphUse {
    QString File;
    int32_t FaceIndex = 0;
    std::vector<uint32_t> Glyphs;
    std::unordered_set<uint32_t> Seen;  // of Glyphs
};

// Paints on any paint device: a window's back buffer, an image, a printer or
// a PDF writer. The painter is begun on creation and ended when the target
// goes; it works in device pixels, all mapping being the device context's.
// Text is drawn as positioned glyphs of the exact face the metrics came
// from, unhinted, so that what is drawn matches what was measured.
class TPainterTarget : public TDrawTarget {
public:
    explicit TPainterTarget(QPaintDevice& device);  // throws EQrxError when painting cannot begin
    ~TPainterTarget() override;

    int32_t DpiX() const override;
    int32_t DpiY() const override;
    void DrawText(const TTextRun& run) override;
    void Fill(const TFill& fill) override;
    void DrawLines(const TLines& lines) override;
    void Clip(const TClipChange& clip) override;
    bool KeepsDrawingOrder() const override;  // all but the raster engine keep it
    void DrawPicture(const TPictureRun& picture) override;
    // On a PDF writer, the glyphs drawn per face (see TFaceGlyphUse).
    const std::vector<TFaceGlyphUse>& GlyphUse() const { return FGlyphUse; }
    bool KeepsActualText() const override { return FNotesGlyphUse; }
    void BeginActualText(const QString& text) override;
    void EndActualText() override;
    // On a PDF writer, the spans of glyphs that stand for text, in drawing
    // order.
    const std::vector<TActualTextSpan>& ActualTexts() const { return FActualTexts; }

private:
    void NoteGlyphUse(const TTextRun& run, size_t count);

    static const QRawFont& RawFont(const TTextRun& run);
    void SetTextPen(TColorRef colour);

    QPaintDevice& FDevice;
    QPainter FPainter;
    QGlyphRun FGlyphs;  // reused: it points at each run's arrays while drawing it
    std::optional<TColorRef> FTextPen;  // the painter's pen is this text colour
    bool FNotesGlyphUse = false;        // painting on a PDF writer
    std::vector<TFaceGlyphUse> FGlyphUse;
    uint64_t FGlyphsDrawn = 0;  // on a PDF writer, over all pages
    std::optional<TActualTextSpan> FOpenSpan;
    std::vector<TActualTextSpan> FActualTexts;
};
