#pragma once

#include "platform/draw/TDrawTarget.h"

// A target that drops every primitive: for callers that lay lines out with
// positions on a device context that is never shown (collecting caret
// positions), so that nothing is painted or logged. Its resolution is
// chosen at creation, so that the device context maps as the shown one.
class TDiscardingTarget : public TDrawTarget {
public:
    explicit TDiscardingTarget(int32_t dpiX = 96, int32_t dpiY = 96) : FDpiX(dpiX), FDpiY(dpiY) {}

    int32_t DpiX() const override { return FDpiX; }
    int32_t DpiY() const override { return FDpiY; }
    void DrawText(const TTextRun&) override {}
    void Fill(const TFill&) override {}
    void DrawLines(const TLines&) override {}
    void Clip(const TClipChange&) override {}

private:
    int32_t FDpiX;
    int32_t FDpiY;
};
