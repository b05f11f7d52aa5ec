/*
 * Computes window rectangles from counts and sizes alone, without touching a window. TileRects
 * cuts the area into lines and each line into windows, using Share for both cuts; IconRects fills
 * rows from the bottom upwards. Results come in the order of the input, so callers can match them
 * by index.
 */
#include "app/viewhandlers/TileGeometry.h"

#include <cmath>

namespace {

// The share of length that part index of parts gets; the last part takes
// what rounding leaves.
std::pair<int, int> Share(int start, int length, int index, int parts)
{
    // Both edges are rounded the same way, so neighbours meet without a gap: a length of 100 in 3
    // parts starts at 0, 33 and 66 and gives 33, 33 and 34.
    const int from = start + length * index / parts;
    const int to = start + length * (index + 1) / parts;
    return {from, to - from};
}

}  // namespace

std::vector<QRect> TileRects(int32_t count, const QRect& area, TTileMode mode)
{
    std::vector<QRect> rects;
    // This also keeps lines above zero for the divisions below.
    if (count <= 0 || area.isEmpty())
        return rects;
    // Five windows give ceil(2.24) = 3 lines; 5 % 3 = 2 of them are longer, so the lines hold 1, 2
    // and 2 windows.
    const int lines = count <= 3 ? count : int(std::ceil(std::sqrt(double(count))));
    const int longer = count % lines;  // the last lines hold one window more
    const bool vertical = mode == TTileMode::Vertical;
    for (int line = 0; line < lines; ++line) {
        const int inLine = count / lines + (line >= lines - longer ? 1 : 0);
        const auto [lineStart, lineLength] =
            vertical ? Share(area.left(), area.width(), line, lines) : Share(area.top(), area.height(), line, lines);
        for (int i = 0; i < inLine; ++i) {
            const auto [start, length] =
                vertical ? Share(area.top(), area.height(), i, inLine) : Share(area.left(), area.width(), i, inLine);
            rects.push_back(vertical ? QRect(lineStart, start, lineLength, length)
                                     : QRect(start, lineStart, length, lineLength));
        }
    }
    return rects;
}

std::vector<QRect> IconRects(const std::vector<QSize>& sizes, const QRect& area)
{
    std::vector<QRect> rects;
    int x = area.left();
    // QRect::bottom() is the last pixel inside, so one is added to get the edge that heights are
    // subtracted from.
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        // The first test keeps an icon wider than the area in its row instead of starting another,
        // empty one.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        rects.emplace_back(x, bottom - size.height(), size.width(), size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    return rects;
}
