#pragma once

#include "platform/TRect.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

// The viewer's zoom rules, in plain numbers. Zoom 1.0 is 100 %.

// The fourth root of 2: four steps double or halve the zoom.
inline constexpr double ZoomStepFactor = 1.189207115003;

// Limited to 1 % ... 10 000 %; a non-number gives 1 %.
double ClampZoom(double zoom);

// The zoom box's Enter: its text as an integer percentage, 100 when it is
// not a number.
double ZoomFromBoxText(const QString& text);

// The zoom that fits a whole picture of picW x picH into the client.
double FitPictureZoom(int32_t clientW, int32_t clientH, int32_t picW, int32_t picH);

// The zoom that fits a selection bounding box (picture pixels) into the
// client with a margin of client div 25 on each axis; none for an empty box.
std::optional<double> FitSelectionZoom(int32_t clientW, int32_t clientH, const TRect& bounds);

// The scroll position on one axis after a zoom from oldZoom to newZoom
// that keeps the picture point at client offset anchor in place.
int32_t AnchoredScroll(int32_t position, int32_t anchor, double oldZoom, double newZoom);

// The scroll change that brings a selection's box (picture pixels) into a
// client of clientW x clientH with margins of client div 25; (0, 0) when it
// is in view.
QPoint SelectionScrollDelta(const TRect& bounds, double zoom, QPoint scroll, int32_t clientW, int32_t clientH);
