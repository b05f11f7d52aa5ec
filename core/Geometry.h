#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Integer points and rectangles as the records and settings store them, and
// polygons of image regions (pixels of the image). A TRect's Right and
// Bottom are exclusive edges, not the last pixel inside.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

using TPolygon = std::vector<TPoint>;
using TPolygonArray = std::vector<TPolygon>;

int32_t PointDistance(TPoint a, TPoint b);  // rounded
void ScaleRect(TRect& r, double factor);
TPoint PointDiff(TPoint a, TPoint b);  // a - b
double PointDistSqr(TPoint a, TPoint b);

// Polygon-list text: polygons separated by "|", points by a space, each
// point "x,y". Unreadable points are skipped, polygons of fewer than three
// points dropped.
QString PolygonsToStr(const TPolygonArray& polys);
TPolygonArray StrToPolygons(const QString& text);

// Bounds of points 0..high (high is clamped to the polygon); all zero when
// there are none.
TRect PolygonBounds(const TPolygon& points, int32_t high);
TRect PolygonsBounds(const TPolygonArray& polys);

// Even-odd rule.
bool PointInPolygon(const TPolygon& polygon, TPoint pt);
bool PointInPolygons(const TPolygonArray& polys, TPoint pt);

double DistanceToSegment(TPoint a, TPoint b, TPoint p);
// Distance to the closed outline; 0 for an empty polygon or list.
double DistanceToPolygon(const TPolygon& polygon, TPoint p);
double DistanceToPolygons(const TPolygonArray& polys, TPoint p);

TPolygonArray CopyPolygons(const TPolygonArray& polys);
bool SamePolygon(const TPolygon& a, const TPolygon& b);
bool SamePolygons(const TPolygonArray& a, const TPolygonArray& b);
