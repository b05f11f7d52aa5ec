#pragma once

#include "platform/draw/TPainterTarget.h"

#include <QImage>
#include <memory>

// An off-screen image of a given size and resolution, white at the start,
// drawn on through a painter that is begun on the first primitive and ended
// whenever the image is read; the clip in force is carried across.
class TImageTarget : public TDrawTarget {
public:
    TImageTarget(QSize sizePx, int32_t dpi);
    ~TImageTarget() override;

    int32_t DpiX() const override { return FDpi; }
    int32_t DpiY() const override { return FDpi; }
    void DrawText(const TTextRun& run) override { Painter().DrawText(run); }
    void Fill(const TFill& fill) override { Painter().Fill(fill); }
    void DrawLines(const TLines& lines) override { Painter().DrawLines(lines); }
    void Clip(const TClipChange& clip) override;
    bool KeepsDrawingOrder() const override { return false; }
    void DrawPicture(const TPictureRun& picture) override { Painter().DrawPicture(picture); }

    // The image as drawn so far.
    const QImage& Image();

private:
    TPainterTarget& Painter();

    int32_t FDpi;
    QImage FImage;
    std::unique_ptr<TPainterTarget> FPainter;
    TClipChange FClip;
};
