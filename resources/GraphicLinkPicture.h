#pragma once

#include <QByteArray>

// The picture "GRAPHICLINK" that stands in the text for a graphic link: PNG
// bytes, decoded where they are drawn.
QByteArray GraphicLinkPng();
