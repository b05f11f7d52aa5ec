#include "witnesses/facsimile/FacsimileOverlay.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {

// White shows the picture in negative.
bool FacsimileOverlayWhite(const TPolygonArray& selection, bool invert)
{
    return selection.empty() == invert;
}

// The overlay for the picture pixels of source, in picture pixels: the
// background, and every polygon in the opposite colour with a black pen
// of width 1 (one point a circle of radius 1, two a line).
QImage FacsimileOverlayFor(const QRect& source, const TPolygonArray& selection, bool invert)
{
    const bool white = FacsimileOverlayWhite(selection, invert);
    QImage overlay(source.size(), QImage::Format_RGB32);
    overlay.fill(white ? Qt::white : Qt::black);
    QPainter painter(&overlay);
    painter.translate(-source.topLeft());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(white ? Qt::black : Qt::white);
    for (const TPolygon& polygon : selection) {
        if (polygon.size() == 1) {
            painter.drawEllipse(QPoint(polygon[0].X, polygon[0].Y), 1, 1);
        } else if (polygon.size() == 2) {
            painter.drawLine(polygon[0].X, polygon[0].Y, polygon[1].X, polygon[1].Y);
        } else if (!polygon.empty()) {
            QPolygon points;
            for (const TPoint& p : polygon)
                points << QPoint(p.X, p.Y);
            painter.drawPolygon(points);
        }
    }
    return overlay;
}

// Draws source (picture pixels) of image stretched as the whole picture
// would be, into a target whose origin is the exposed corner.
void FacsimileDrawStretched(QPainter& painter, const QImage& image, const QRect& source, QSize pictureSize, QSize boxSize,
                   const QRect& exposed)
{
    painter.resetTransform();
    painter.translate(-exposed.topLeft());
    painter.scale(double(boxSize.width()) / pictureSize.width(), double(boxSize.height()) / pictureSize.height());
    painter.drawImage(source.topLeft(), image);
}

// The picture pixels under an exposed rectangle, one pixel wider on every
// side so that sampling at the edges finds the same pixels as the whole.
QRect FacsimileSourceUnder(const QRect& exposed, QSize pictureSize, QSize boxSize)
{
    const double fx = double(pictureSize.width()) / boxSize.width();
    const double fy = double(pictureSize.height()) / boxSize.height();
    const QRect source(QPoint(int(std::floor(exposed.left() * fx)) - 1, int(std::floor(exposed.top() * fy)) - 1),
                       QPoint(int(std::ceil((exposed.right() + 1) * fx)) + 1,
                              int(std::ceil((exposed.bottom() + 1) * fy)) + 1));
    return source.intersected(QRect(QPoint(0, 0), pictureSize));
}

}  // namespace

QImage ComposeFacsimileView(const QImage& picture, const TPolygonArray& selection, bool invert, QSize boxSize,
                            const QRect& exposed)
{
    QImage view(exposed.size(), QImage::Format_RGB32);
    view.fill(Qt::white);
    if (picture.isNull() || boxSize.isEmpty() || exposed.isEmpty())
        return view;
    const QRect source = FacsimileSourceUnder(exposed, picture.size(), boxSize);
    if (source.isEmpty())
        return view;
    QPainter painter(&view);
    FacsimileDrawStretched(painter, picture.copy(source), source, picture.size(), boxSize, exposed);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    FacsimileDrawStretched(painter, FacsimileOverlayFor(source, selection, invert), source, picture.size(), boxSize, exposed);
    return view;
}

QImage ComposeFacsimileViewWhole(const QImage& picture, const TPolygonArray& selection, bool invert, QSize boxSize)
{
    const QRect whole(QPoint(0, 0), boxSize);
    QImage view(boxSize, QImage::Format_RGB32);
    view.fill(Qt::white);
    if (picture.isNull() || boxSize.isEmpty())
        return view;
    const QRect source(QPoint(0, 0), picture.size());
    QPainter painter(&view);
    FacsimileDrawStretched(painter, picture, source, picture.size(), boxSize, whole);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    FacsimileDrawStretched(painter, FacsimileOverlayFor(source, selection, invert), source, picture.size(), boxSize, whole);
    return view;
}
