#pragma once

#include <QByteArray>
#include <QImage>

// The picture of an embedded object as the object store hands it over: a
// bitmap, or an SVG document (metafiles arrive in whichever of the two
// forms the store converts them to).
struct TPicture {
    enum class TKind { Bitmap, Svg };
    TKind Kind = TKind::Bitmap;
    QImage Image;    // Bitmap
    QByteArray Svg;  // Svg: the document's bytes
};
