#pragma once

#include <QImage>
#include <QString>

// Compares an image with tests/data/<folder>/<name>.png. Antialiasing
// and rasteriser versions move edges a little, so a pixel counts as
// different only beyond a channel tolerance, and a small share of those is
// allowed; something must be drawn. LECTIORA_UPDATE_GOLDENS set writes the
// image instead.
void CompareWithGolden(const QImage& image, const QString& name,
                       const QString& folder = QStringLiteral("layout/golden"));
