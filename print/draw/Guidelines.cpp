/*
 * Turns a guideline format into strokes on a device context. The kind in G.Use picks the pen and
 * one of two stroke patterns, and both patterns send their lines through one helper, which
 * converts tmm to logical units and applies the page mirroring. The pen selected before is put
 * back at the end.
 */
#include "print/draw/Guidelines.h"

#include "core/formatpart/TFormatGuidelines.h"
#include "core/numbers/Units.h"
#include "platform/draw/TDeviceContext.h"

namespace {

constexpr int32_t MarkWidth = 2;  // tmm
constexpr int32_t MarkNear = 20;  // tmm from the corner
constexpr int32_t MarkFar = 70;

void CropMarks(TDeviceContext& DC, const TFormatGuidelines& G, int32_t Mirror)
{
    const int32_t left = G.FromMargin, right = G.FromMargin + G.Width;
    const int32_t top = G.Top, bottom = G.Top + G.Height;
    for (const int32_t y : {top, bottom}) {
        // With left at 200 this stroke runs from x 130 to 180, so the 20 tmm next to the corner
        // stay free.
        DrawGuideLine(DC, Mirror, left - MarkFar, y, left - MarkNear, y);
        DrawGuideLine(DC, Mirror, right + MarkNear, y, right + MarkFar, y);
    }
    for (const int32_t x : {left, right}) {
        DrawGuideLine(DC, Mirror, x, top - MarkFar, x, top - MarkNear);
        DrawGuideLine(DC, Mirror, x, bottom + MarkNear, x, bottom + MarkFar);
    }
}

void FullLines(TDeviceContext& DC, const TFormatGuidelines& G, int32_t Mirror, int32_t PageWidth,
               int32_t PageHeight)
{
    for (const int32_t y : {G.Top, G.Top + G.Height})
        DrawGuideLine(DC, Mirror, 0, y, PageWidth, y);
    for (const int32_t x : {G.FromMargin, G.FromMargin + G.Width})
        DrawGuideLine(DC, Mirror, x, 0, x, PageHeight);
}

}  // namespace

void DrawGuideLine(TDeviceContext& DC, int32_t Mirror, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    int32_t x1 = TmmToLu(X1), x2 = TmmToLu(X2);
    // Mirror is already in logical units, so x must be converted before it is subtracted; y is not
    // mirrored.
    if (Mirror != 0) {
        x1 = Mirror - x1;
        x2 = Mirror - x2;
    }
    DC.MoveTo(x1, TmmToLu(Y1));
    DC.LineTo(x2, TmmToLu(Y2));
}

void DrawGuidelines(TDeviceContext& DC, const TFormatGuidelines& G, int32_t Mirror, int32_t PageWidth,
                    int32_t PageHeight)
{
    if (G.Use != 1 && G.Use != 2)
        return;
    // The solid pen's width is converted from tmm, while the dotted pen's 1 is already in logical
    // units.
    const TPen pen = G.Use == 1 ? TPen{TPenKind::Solid, TmmToLu(MarkWidth), 0} : TPen{TPenKind::Dot, 1, 0};
    const TPen previous = DC.SelectPen(pen);
    if (G.Use == 1)
        CropMarks(DC, G, Mirror);
    else
        FullLines(DC, G, Mirror, PageWidth, PageHeight);
    DC.SelectPen(previous);
}
