#pragma once

#include "platform/TPoint.h"
#include "platform/TRect.h"

#include <QString>
#include <cstdint>
#include <vector>

// Polygons of image regions (pixels of the image), with the integer points
// and rectangles they are made of.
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
