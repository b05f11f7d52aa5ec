#pragma once

#include <QSize>
#include <cstdint>

// The arithmetic of the print preview's zoom. Z runs from MinZoom to
// MaxZoom; the page shows at a linear magnification of sqrt(Z / 100), so
// Z = 100 is the page's physical size and Z = 400 twice that. Lengths of
// the page are in tenths of a millimetre (tmm), the origin of the drawing
// in its logical units of 1/100 mm.
namespace PreviewZoom {

constexpr int32_t MinZoom = 10;
constexpr int32_t MaxZoom = 24000;
constexpr int32_t ScrollStep = 24;  // pixels an arrow key or scroll-bar arrow moves

bool IsValid(int32_t Z);
// The drawing scale of the print-out at Z: sqrt(100 / Z).
double Factor(int32_t Z);
// Z after k steps of sqrt(2), zooming in for k > 0; not clamped.
int32_t Stepped(int32_t Z, int32_t k);
// The pixels Tmm takes at Factor on a device of Dpi.
int32_t TmmToPixels(int32_t Tmm, double Factor, int32_t Dpi);
// The logical origin that scroll position Scroll (pixels) stands for.
int32_t OriginOf(int32_t Scroll, double Factor, int32_t Dpi);
// The zoom that shows Pages pages of Width x Height tmm whole in Client;
// at least MinZoom.
int32_t Fit(QSize Client, int32_t Pages, int32_t Width, int32_t Height, int32_t DpiX, int32_t DpiY);
// The scroll position after the magnification changed by sqrt(E) (E the
// factor of Z), so that the page point under the mouse at M (client
// pixels) stays where it was.
int32_t ScrollKeeping(int32_t Scroll, int32_t M, double E);

}  // namespace PreviewZoom
