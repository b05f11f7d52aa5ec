#pragma once

#include "core/numbers/Geometry.h"

#include <QByteArray>
#include <QString>

// What the facsimile part of a TEI document says about one id: the image
// of the surface that holds it and, for a zone, its polygons in pixels.
// A zone whose coordinates cannot be read is found but not Readable, so
// that it never stands for the whole image unnoticed.
struct TTeiFacsimileHit {
    bool Found = false;
    bool Readable = true;
    QString Url;
    TPolygonArray Area;
};

// Looks id up among the "graphic" and "zone" elements of the document's
// "facsimile": a graphic gives the whole image; a zone gives its "points"
// (decimals rounded; the older "|"-joined polygons too), its rectangle
// ("ulx", "uly", "lrx", "lry") and the polygons of the zones nested in it.
TTeiFacsimileHit FindTeiFacsimile(const QByteArray& document, const QString& id);
