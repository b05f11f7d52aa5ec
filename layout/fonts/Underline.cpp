#include "layout/fonts/Underline.h"

#include "platform/draw/TDeviceContext.h"

#include <QPoint>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The light grey of the filled frames.
constexpr TColorRef LightGrey = 0xC0C0C0;

// Every period, segment and gap is at least one unit long, so that every
// loop over them advances whatever the size.
int32_t AtLeast1(int32_t v)
{
    return std::max(v, 1);
}

class TUnderliner {
public:
    TUnderliner(TDeviceContext& dc, int32_t x1, int32_t x2, int32_t y, int32_t offset, int32_t size, TColorRef colour)
        : FDC(dc), FX1(std::min(x1, x2)), FX2(std::max(x1, x2)), FY(y), FO(offset), FSize(size),
          FS(std::abs(size)), FColour(colour), FOldPen(dc.Pen()), FOldBrush(dc.Brush())
    {
    }
    ~TUnderliner()
    {
        FDC.SelectPen(FOldPen);
        FDC.SelectBrush(FOldBrush);
    }

    int32_t Normal() const { return FS * 5 / 100; }
    int32_t Thick() const { return FS * 10 / 100; }
    int32_t Thin() const { return FS / 30; }
    int32_t Hair() const { return FS / 60; }
    // y0 plus a percentage of the size.
    int32_t At(int32_t percent) const { return FY + FO + FSize * percent / 100; }

    void Use(TPenKind kind, int32_t width) { FDC.SelectPen(TPen{kind, width, FColour}); }

    void Solid(int32_t width, int32_t percent, TPenKind kind = TPenKind::Solid)
    {
        Use(kind, width);
        FDC.Polyline({QPoint(FX1, At(percent)), QPoint(FX2, At(percent))});
    }

    // Segments of the given lengths with the given gaps after them, in
    // turn, laid from a grid line of period g left of x1 and clipped to x1..x2.
    void Pattern(int32_t width, int32_t g, const std::vector<int32_t>& segments, const std::vector<int32_t>& gaps)
    {
        Use(TPenKind::Solid, width);
        const int32_t y = At(10);
        g = AtLeast1(g);
        int32_t x = (FX1 / g - 1) * g;
        for (size_t i = 0; x < FX2; i = (i + 1) % segments.size()) {
            const int32_t a = std::max(x, FX1), b = std::min(x + AtLeast1(segments[i]), FX2);
            if (a < b)
                FDC.Polyline({QPoint(a, y), QPoint(b, y)});
            x += AtLeast1(segments[i]) + AtLeast1(gaps[i]);
        }
    }

    // A zigzag between two heights with horizontal steps of s/9 from a grid
    // of period 2s; the clipped ends lie on the zigzag.
    void Wave(int32_t width, int32_t topPercent, int32_t bottomPercent)
    {
        Use(TPenKind::Solid, width);
        const int32_t step = AtLeast1(FS / 9);
        const int32_t grid = AtLeast1(2 * FS);
        const int32_t top = At(topPercent), bottom = At(bottomPercent);
        std::vector<QPoint> points;
        int32_t x = grid * (FX1 / grid - 2);
        bool up = true;
        for (; x < FX2; x += step, up = !up) {
            const QPoint a(x, up ? top : bottom), b(x + step, up ? bottom : top);
            if (b.x() <= FX1)
                continue;
            if (points.empty())
                points.push_back(a.x() < FX1 ? Interpolated(a, b, FX1) : a);
            points.push_back(b.x() > FX2 ? Interpolated(a, b, FX2) : b);
        }
        if (points.size() >= 2)
            FDC.Polyline(points);
    }

    // The frame kinds: from the ascent line down past the baseline, widened
    // by the pen and the offset on both sides.
    void Frame(bool frame, bool fill)
    {
        const int32_t widen = Normal() + FO;
        const int32_t top = FY - FO - FSize * 70 / 100, bottom = FY + FO + FSize * 20 / 100;
        FDC.SelectPen(frame ? TPen{TPenKind::Solid, Normal(), FColour} : TPen{TPenKind::Null, 0, FColour});
        FDC.SelectBrush(fill ? TBrush{false, LightGrey} : TBrush{true, 0});
        FDC.Rectangle(FX1 - widen, top, FX2 + widen, bottom);
    }

    int32_t S() const { return FS; }

private:
    // The point of segment a-b at x, y rounded half to even.
    static QPoint Interpolated(QPoint a, QPoint b, int32_t x)
    {
        if (b.x() == a.x())
            return QPoint(x, a.y());
        const double t = double(x - a.x()) / double(b.x() - a.x());
        return QPoint(x, int32_t(std::nearbyint(a.y() + t * (b.y() - a.y()))));
    }

    TDeviceContext& FDC;
    int32_t FX1, FX2, FY, FO, FSize, FS;
    TColorRef FColour;
    TPen FOldPen;
    TBrush FOldBrush;
};

}  // namespace

void DrawUnderline(TDeviceContext& DC, int32_t x1, int32_t x2, int32_t Y, int32_t Offset, int32_t Size,
                   int32_t Kind, TColorRef Colour)
{
    if (Kind < 0)
        return;
    TUnderliner u(DC, x1, x2, Y, Offset, Size, Colour);
    const int32_t s = u.S();
    const bool thick = Kind % 2 == 0;  // the even kinds of 3..14 take the thick pen
    const int32_t patternPen = thick ? u.Thick() : u.Normal();
    switch (Kind) {
    case 1:
        u.Solid(s * 50 / 1500, 16);
        u.Solid(s * 50 / 1500, 7);
        break;
    case 2: u.Solid(u.Thick(), 10); break;
    case 3:
    case 4: u.Pattern(patternPen, s, {s / 8}, {s / 8}); break;
    case 5:
    case 6: u.Pattern(patternPen, s, {s / 2}, {s / 4}); break;
    case 7:
    case 8: u.Pattern(patternPen, 3 * s / 2, {s}, {s / 2}); break;
    case 9:
    case 10: u.Pattern(patternPen, 16 * s / 15, {s / 2, s / 6}, {s / 5, s / 5}); break;
    case 11:
    case 12: u.Pattern(patternPen, 7 * s / 6, {s / 3, s / 6, s / 6}, {s / 6, s / 6, s / 6}); break;
    case 13: u.Wave(u.Hair(), 6, 18); break;
    case 14: u.Wave(u.Thick(), 6, 18); break;
    case 15:
        u.Wave(u.Hair(), 6, 10);
        u.Wave(u.Hair(), 14, 18);
        break;
    case 16: u.Solid(u.Normal(), 20); break;
    case 17: u.Solid(0, 10, TPenKind::Dot); break;  // cosmetic: one device pixel
    case 18: u.Solid(0, 10, TPenKind::Dash); break;
    case 19: u.Frame(true, false); break;
    case 20: u.Frame(true, true); break;
    case 21: u.Frame(false, true); break;
    default: u.Solid(u.Normal(), 10); break;
    }
}

void DrawCapsMark(TDeviceContext& DC, int32_t x1, int32_t x2, int32_t Y, int32_t Size)
{
    DrawUnderline(DC, x1, x2, Y, Size * 4 / 100, Size, 0, MakeColorRef(255, 0, 0));
}

void DrawSpacingMark(TDeviceContext& DC, int32_t x1, int32_t x2, int32_t Y, int32_t Size)
{
    DrawUnderline(DC, x1, x2, Y, Size * 7 / 100, Size, 0, MakeColorRef(0, 255, 0));
}
