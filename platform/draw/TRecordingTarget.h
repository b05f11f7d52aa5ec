#pragma once

#include "platform/draw/TDrawTarget.h"

#include <QStringList>
#include <variant>

// A device that draws nothing and logs every primitive in logical units, for
// tests of layout and drawing. Its resolution is chosen at creation, so that
// the device context maps as it would on a screen or a printer.
//
// Log lines:
//   text "Abc" font="Liberation Serif h-423 w400 cs1" color=#000000 at 100,200 w=512 [opaque #FFFFFF]
//   glyphs 36,72 font="..." color=#000000 at 100,200 dx=250,260
//   fill 0,0-100,50 #FFFFFF
//   lines dash w0 #808080 10,20 30,20
//   picture svg 0,0-100,50 image=0x0
//   clip intersect 0,0-100,100 | clip set ... | clip none | clip restore
class TRecordingTarget : public TDrawTarget {
public:
    using TItem = TDrawItem;

    explicit TRecordingTarget(int32_t dpiX = 600, int32_t dpiY = 600);

    int32_t DpiX() const override { return FDpiX; }
    int32_t DpiY() const override { return FDpiY; }
    void DrawText(const TTextRun& run) override;
    void Fill(const TFill& fill) override;
    void DrawLines(const TLines& lines) override;
    void Clip(const TClipChange& clip) override;
    void DrawPicture(const TPictureRun& picture) override;

    const std::vector<TItem>& Items() const { return FItems; }
    const QStringList& Log() const { return FLog; }
    void Clear();

private:
    int32_t FDpiX;
    int32_t FDpiY;
    std::vector<TItem> FItems;
    QStringList FLog;
};
