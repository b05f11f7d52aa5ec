#pragma once

#include "editor/TPicture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

// Decoding picture bytes and reading their natural size. Sizes are fine
// units (1/10000 mm) unless named otherwise.

// The picture of a file's bytes, its format by extension (without the
// dot) or, failing that, by its content. SVG stays its source; metafiles
// and bytes no decoder reads give an empty picture.
TPicture DecodePicture(const QByteArray& bytes, const QString& extension);

// SVG renderers draw nothing of an image that holds text but no path
// before it; a path of no visible extent in front of the text makes them
// draw it. The source unchanged when it needs no such path.
QByteArray CorrectSvg(const QByteArray& svg);

// From the svg element's width and height (CSS lengths, default unit px):
// a missing or unreadable width counts as 100 mm, a missing height keeps
// the picture's aspect against that rule's 1000 tenths of a millimetre.
QSize SvgNaturalSize(const QByteArray& svg);

// From the pixel size and a density in pixels per tenth of a millimetre.
QSize PixelNaturalSize(QSize pixels, double pixelsPerTmm);

// MIME type of an extension, and the extension of a MIME type (both
// without the dot); empty when unknown.
QString MimeTypeOfExtension(const QString& extension);
QString ExtensionOfMimeType(const QString& mimeType);

// Standard density of pictures without their own: 96 pixels per inch.
constexpr double ScreenPixelsPerTmm = 0.96;

// The SVG source as it may stand inside an exported HTML page: without
// script elements, event-handler attributes ("on…") and references to
// anything outside the picture itself. Empty when it cannot be read.
QByteArray SafeSvgForHtml(const QByteArray& svg);

// The clipboard formats a picture is pasted from, in the order tried, and
// the extension the bytes of one are kept under.
const QStringList& PicturePasteFormats();
QString ExtensionOfFormat(const QString& format);
