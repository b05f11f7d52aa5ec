/*
 * Converts between zoom values, page lengths and device pixels with stateless functions; the
 * result of Factor() is what TmmToPixels divides by and OriginOf multiplies by.
 */
#include "editor/preview/PreviewZoom.h"

#include <algorithm>
#include <cmath>

namespace PreviewZoom {

bool IsValid(int32_t Z)
{
    return Z >= MinZoom && Z <= MaxZoom;
}

double Factor(int32_t Z)
{
    return std::sqrt(100.0 / Z);
}

int32_t Stepped(int32_t Z, int32_t k)
{
    // From Z = 100, k = 1 gives 141 and k = 2 gives 200.
    return int32_t(std::lround(Z * std::pow(std::sqrt(2.0), k)));
}

int32_t TmmToPixels(int32_t Tmm, double Factor, int32_t Dpi)
{
    return int32_t(std::lround(Tmm / 10.0 / Factor / 25.4 * Dpi));
}

int32_t OriginOf(int32_t Scroll, double Factor, int32_t Dpi)
{
    const double tmm = Scroll * Factor * 25.4 / Dpi * 10;
    return int32_t(std::lround(tmm / 10 * 100));
}

int32_t Fit(QSize Client, int32_t Pages, int32_t Width, int32_t Height, int32_t DpiX, int32_t DpiY)
{
    if (Pages < 1 || Width <= 0 || Height <= 0)
        return MinZoom;
    const double fx = Client.width() * 10.0 / (double(Pages) * Width) * 25.4 / DpiX;
    const double fy = Client.height() * 10.0 / Height * 25.4 / DpiY;
    const double f = std::min(fx, fy);
    // f is a linear magnification, so it is squared: 0.5 gives Z = 25.
    return std::max(int32_t(std::lround(f * f * 100)), MinZoom);
}

int32_t ScrollKeeping(int32_t Scroll, int32_t M, double E)
{
    // With Scroll 100, M 50 and E 4, page pixel 150 moves to 300, so the result is 250.
    return Scroll + int32_t(std::lround((std::sqrt(E) - 1) * (Scroll + M)));
}

}  // namespace PreviewZoom
