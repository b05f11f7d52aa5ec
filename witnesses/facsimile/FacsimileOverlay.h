#pragma once

#include "core/numbers/Geometry.h"

#include <QImage>
#include <QRect>
#include <QSize>

// What the facsimile viewer shows: the picture stretched to the picture
// box, combined by exclusive-or with an overlay that is white where the
// picture shows in negative. With a selection the picture outside the
// marked polygons shows in negative; "Invert colors" swaps inside and
// outside; with no selection it turns the whole picture negative.

// The exposed rectangle of a picture box of boxSize (picture coordinates
// times boxSize / picture size): only the picture pixels under it are
// scaled, never the whole zoomed picture.
QImage ComposeFacsimileView(const QImage& picture, const TPolygonArray& selection, bool invert, QSize boxSize,
                            const QRect& exposed);

// The same result by the plain recipe, for the whole box: the stretched
// picture, a picture-sized overlay stretched onto it. Tests compare both.
QImage ComposeFacsimileViewWhole(const QImage& picture, const TPolygonArray& selection, bool invert,
                                 QSize boxSize);
