#pragma once

#include "platform/draw/TDrawTarget.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <optional>

class QPaintDevice;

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

private:
    static const QRawFont& RawFont(const TTextRun& run);
    void SetTextPen(TColorRef colour);

    QPaintDevice& FDevice;
    QPainter FPainter;
    QGlyphRun FGlyphs;  // reused: it points at each run's arrays while drawing it
    std::optional<TColorRef> FTextPen;  // the painter's pen is this text colour
};
