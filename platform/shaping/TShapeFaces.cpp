/*
 * Opens a face on first request and hands out that same object afterwards.
 */
#include "platform/shaping/TShapeFaces.h"

const TShapeFace& TShapeFaces::Face(const QString& file, int32_t faceIndex)
{
    auto& face = FFaces[{file, faceIndex}];
    if (!face)
        face = std::make_unique<TShapeFace>(file, faceIndex);
    return *face;
}
