/*
 * Computes new window rectangles either from a mere count or by scaling existing ones. Results
 * come back in the order of the input, which lets the caller match them to windows by index.
 * Positions are counted from 0, 0, so client is expected to begin there.
 */
#include "document/commands/WindowArrangement.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t Width(const TRect& r)
{
    return r.Right - r.Left;
}

int32_t Height(const TRect& r)
{
    return r.Bottom - r.Top;
}

// Halves to even, as the window geometry was always rounded.
int32_t RoundScaled(int32_t value, double factor)
{
    // For example 5 * 0.5 = 2.5 gives 2, while 7 * 0.5 = 3.5 gives 4.
    return int32_t(std::nearbyint(double(value) * factor));
}

int32_t LeftColumnWidth(const TRect& client, int32_t paragraphWidth)
{
    const int32_t half = Width(client) / 2;
    if (paragraphWidth < 0)
        return half;
    // For a client 1000 wide, half is 500 and the cap 750: a paragraph of 600 gives 610, one of
    // 900 gives 750, and one of 300 stays at 500.
    const int32_t wanted = std::min(paragraphWidth + 10, half * 3 / 2);
    return wanted >= half ? wanted : half;
}

void StackColumn(std::vector<TRect>& out, int32_t count, int32_t left, int32_t right, int32_t clientBottom)
{
    if (count <= 0)
        return;
    // Whole-number division leaves the remainder free at the bottom: three windows in 1000 pixels
    // get 333 each, and one pixel stays unused.
    const int32_t height = clientBottom / count;
    for (int32_t k = 0; k < count; ++k)
        out.push_back(TRect{left, height * k, right, height * k + height});
}

}  // namespace

std::vector<TRect> ArrangeWindows(const TRect& client, int32_t count, int32_t paragraphWidth)
{
    std::vector<TRect> out;
    if (count < 2)
        return out;
    const int32_t L = LeftColumnWidth(client, paragraphWidth);
    // Five windows split into 2 and 3. From two windows on neither column is empty, and filling
    // the left one first keeps part order.
    const int32_t leftCount = count / 2;
    StackColumn(out, leftCount, 0, L, client.Bottom);
    StackColumn(out, count - leftCount, L + 1, client.Right - 1, client.Bottom);
    return out;
}

TRect UnionOf(std::span<const TRect> bounds)
{
    if (bounds.empty())
        return TRect{};
    // Starting from a real member matters: a zero rectangle would pull the point 0, 0 into the
    // union.
    TRect u = bounds.front();
    for (const TRect& r : bounds) {
        u.Left = std::min(u.Left, r.Left);
        u.Top = std::min(u.Top, r.Top);
        u.Right = std::max(u.Right, r.Right);
        u.Bottom = std::max(u.Bottom, r.Bottom);
    }
    return u;
}

// A union of zero width or height has nothing to scale against: fitting
// it would divide by zero.
std::vector<TRect> FitWindows(std::span<const TRect> bounds, const TRect& client, int32_t Typ)
{
    std::vector<TRect> out(bounds.begin(), bounds.end());
    const TRect U = UnionOf(bounds);
    if (Typ < 1 || Typ > 4 || Width(U) <= 0 || Height(U) <= 0)
        return out;
    double fx = double(Width(client)) / Width(U);
    double fy = double(Height(client)) / Height(U);
    // The smaller factor fits both directions: a union of 500 x 400 in a client of 1000 x 600 has
    // factors 2 and 1.5, so both become 1.5 and the result is 750 x 600.
    if (Typ == 2)
        fx = fy = std::min(fx, fy);
    const bool horizontal = Typ != 4;
    const bool vertical = Typ != 3;
    for (TRect& r : out) {
        if (horizontal) {
            // The width must be taken before Left is overwritten, since it is computed from both
            // edges.
            const int32_t w = RoundScaled(Width(r), fx);
            r.Left = RoundScaled(r.Left - U.Left, fx);
            r.Right = r.Left + w;
        }
        if (vertical) {
            const int32_t h = RoundScaled(Height(r), fy);
            r.Top = RoundScaled(r.Top - U.Top, fy);
            r.Bottom = r.Top + h;
        }
    }
    return out;
}
