/*
 * Measures, tests and serialises polygons held as plain vectors of integer points. Distances are
 * worked out in double and go back to integers through RoundToInt. Text is read in three steps,
 * StrToPolygons cutting the list, ReadPolygon the points and ReadCoordinate the numbers, and bad
 * input is dropped without an error. The functions for lists fold the results of those for one
 * polygon. No state is kept between calls.
 */
#include "core/numbers/Geometry.h"

#include "core/text/ValueRoutines.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double Distance(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double Distance(TPoint a, TPoint b)
{
    // Widened before subtracting, since the difference of two far-apart 32-bit coordinates need
    // not fit in 32 bits.
    return Distance(double(a.X) - double(b.X), double(a.Y) - double(b.Y));
}

bool ReadCoordinate(const QString& text, int32_t& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

TPolygon ReadPolygon(const QString& text)
{
    TPolygon polygon;
    // Only a space separates points, so "1, 2 3,4" gives the parts "1,", "2" and "3,4", of which
    // only the last is a point.
    for (const QString& point : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString trimmed = point.trimmed();
        const qsizetype comma = trimmed.indexOf(u',');
        TPoint pt;
        // Everything after the first comma has to be one number; "1,2,3" is therefore skipped
        // whole.
        if (comma >= 0 && ReadCoordinate(trimmed.left(comma), pt.X) &&
            ReadCoordinate(trimmed.mid(comma + 1), pt.Y))
            polygon.push_back(pt);
    }
    return polygon;
}

}  // namespace

int32_t PointDistance(TPoint a, TPoint b)
{
    return RoundToInt(Distance(a, b));
}

void ScaleRect(TRect& r, double factor)
{
    // Each edge is rounded on its own, so the width can differ from the scaled width: edges 1 and
    // 4 times 0.4 become 0 and 2.
    r = {RoundToInt(r.Left * factor), RoundToInt(r.Top * factor), RoundToInt(r.Right * factor),
         RoundToInt(r.Bottom * factor)};
}

TPoint PointDiff(TPoint a, TPoint b)
{
    // Wrapping like the 32-bit arithmetic the values come from.
    return {int32_t(uint32_t(a.X) - uint32_t(b.X)), int32_t(uint32_t(a.Y) - uint32_t(b.Y))};
}

double PointDistSqr(TPoint a, TPoint b)
{
    // Differences wrap here as in PointDiff, unlike in PointDistance; the products are taken in
    // double because a squared difference can exceed 32 bits.
    const TPoint d = PointDiff(a, b);
    return double(d.X) * d.X + double(d.Y) * d.Y;
}

QString PolygonsToStr(const TPolygonArray& polys)
{
    QStringList polygons;
    for (const TPolygon& polygon : polys) {
        QStringList points;
        for (const TPoint& pt : polygon)
            points << QString::number(pt.X) + u',' + QString::number(pt.Y);
        polygons << points.join(u' ');
    }
    return polygons.join(u'|');
}

TPolygonArray StrToPolygons(const QString& text)
{
    TPolygonArray polys;
    for (const QString& part : text.trimmed().split(u'|')) {
        TPolygon polygon = ReadPolygon(part.trimmed());
        // This also removes the empty parts that an empty text or a doubled "|" leaves behind.
        if (polygon.size() > 2)
            polys.push_back(std::move(polygon));
    }
    return polys;
}

TRect PolygonBounds(const TPolygon& points, int32_t high)
{
    high = std::min(high, int32_t(points.size()) - 1);
    // Reached for an empty polygon, where the clamp gives -1, and for a negative high; points[0]
    // must not be read in the first case.
    if (high < 0)
        return {};
    TRect bounds{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (int32_t i = 1; i <= high; ++i) {
        bounds.Left = std::min(bounds.Left, points[size_t(i)].X);
        bounds.Top = std::min(bounds.Top, points[size_t(i)].Y);
        bounds.Right = std::max(bounds.Right, points[size_t(i)].X);
        bounds.Bottom = std::max(bounds.Bottom, points[size_t(i)].Y);
    }
    return bounds;
}

TRect PolygonsBounds(const TPolygonArray& polys)
{
    // Without the flag the all-zero start rectangle would pull the origin into the bounds.
    bool first = true;
    TRect bounds;
    for (const TPolygon& polygon : polys) {
        if (polygon.empty())
            continue;
        const TRect r = PolygonBounds(polygon, int32_t(polygon.size()) - 1);
        if (first) {
            bounds = r;
            first = false;
            continue;
        }
        bounds = {std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top),
                  std::max(bounds.Right, r.Right), std::max(bounds.Bottom, r.Bottom)};
    }
    return bounds;
}

bool PointInPolygon(const TPolygon& polygon, TPoint pt)
{
    bool inside = false;
    const size_t count = polygon.size();
    // For an empty polygon j wraps around, but the loop body never runs and the result is false.
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const TPoint& pi = polygon[i];
        const TPoint& pj = polygon[j];
        // One end must lie strictly below pt.Y in value and the other at or above it. A vertex
        // level with the point, as Y 5 between edges 0-5 and 5-10, thus counts once, and
        // horizontal edges never count, which keeps the division below from dividing by zero.
        const bool crosses = (pi.Y < pt.Y && pj.Y >= pt.Y) || (pj.Y < pt.Y && pi.Y >= pt.Y);
        if (!crosses)
            continue;
        const double crossingX =
            pi.X + (double(pt.Y) - pi.Y) / (double(pj.Y) - pi.Y) * (double(pj.X) - pi.X);
        // Counts crossings left of the point. In a square from 0,0 to 10,10 the point 0,5 is
        // outside and 10,5 inside.
        if (pt.X > crossingX)
            inside = !inside;
    }
    return inside;
}

bool PointInPolygons(const TPolygonArray& polys, TPoint pt)
{
    // A union: a polygon lying within another one does not cut a hole.
    return std::any_of(polys.begin(), polys.end(),
                       [pt](const TPolygon& polygon) { return PointInPolygon(polygon, pt); });
}

double DistanceToSegment(TPoint a, TPoint b, TPoint p)
{
    // A segment of no length would divide zero by zero below.
    if (a == b)
        return Distance(p, a);
    const double bx = double(b.X) - a.X, by = double(b.Y) - a.Y;
    // Position of the perpendicular foot along the segment, 0 at a and 1 at b. With a 0,0, b 10,0
    // and p 3,4 it is 0.3, so the distance is 4.
    const double t = (bx * (double(p.X) - a.X) + (double(p.Y) - a.Y) * by) / (bx * bx + by * by);
    if (t < 0)
        return Distance(p, a);
    if (t > 1)
        return Distance(p, b);
    // The foot is snapped to whole coordinates, so the result can differ a little from the exact
    // distance.
    const TPoint foot{RoundToInt(a.X + t * bx), RoundToInt(a.Y + t * by)};
    return Distance(p, foot);
}

double DistanceToPolygon(const TPolygon& polygon, TPoint p)
{
    if (polygon.empty())
        return 0;
    double least = std::numeric_limits<double>::infinity();
    // The modulo adds the closing edge from the last point to the first.
    for (size_t i = 0; i < polygon.size(); ++i)
        least = std::min(least, DistanceToSegment(polygon[i], polygon[(i + 1) % polygon.size()], p));
    return least;
}

double DistanceToPolygons(const TPolygonArray& polys, TPoint p)
{
    if (polys.empty())
        return 0;
    double least = std::numeric_limits<double>::infinity();
    for (const TPolygon& polygon : polys)
        least = std::min(least, DistanceToPolygon(polygon, p));
    return least;
}

TPolygonArray CopyPolygons(const TPolygonArray& polys)
{
    return polys;
}

bool SamePolygon(const TPolygon& a, const TPolygon& b)
{
    // Compares point by point in order; the same outline begun at another vertex counts as
    // different.
    return a == b;
}

bool SamePolygons(const TPolygonArray& a, const TPolygonArray& b)
{
    return a == b;
}
