/*
 * Packs and chooses OpenType feature tags and asks a font's shaping face whether it offers one.
 */
#include "layout/shaping/OpenTypeTags.h"

#include "layout/shaping/ShapingFaces.h"
#include "platform/UniscribeLevel.h"
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/TShapeFace.h"

#include <algorithm>
#include <exception>

uint32_t ToOpenTypeTag(const char tag[4])
{
    // The casts to uint8_t keep a char above 0x7F from being sign-extended over the other bytes.
    return uint32_t(uint8_t(tag[0])) | uint32_t(uint8_t(tag[1])) << 8 | uint32_t(uint8_t(tag[2])) << 16
         | uint32_t(uint8_t(tag[3])) << 24;
}

uint32_t AlternateFeatureTag(int16_t alternate)
{
    // The unsigned cast and the mask keep bit 15 out of the choice: 0x8800 shifted gives 34,
    // masked 2, hence "salt".
    switch ((uint16_t(alternate) >> 10) & 0x1F) {
    case 2:
        return OpenTypeTag::FromChars("salt");
    case 3:
        return OpenTypeTag::FromChars("ornm");
    case 4:
        return OpenTypeTag::FromChars("swsh");
    case 5:
        return OpenTypeTag::FromChars("hist");
    default:
        return OpenTypeTag::FromChars("aalt");
    }
}

int32_t FontHasFeature(TFontStore& fonts, const TFontKey& font, uint32_t scriptTag, bool& has, uint32_t featureTag)
{
    has = false;
    // Has is already false here, so below the full level the font is not even resolved.
    if (UniscribeLevel::Get() < UniscribeLevel::Full)
        return 0;
    try {
        const std::vector<uint32_t> tags = ShapeFaceOf(fonts, font).FeatureTags(scriptTag);
        has = std::find(tags.begin(), tags.end(), featureTag) != tags.end();
    } catch (const std::exception&) {
        has = false;  // a font that cannot be found offers nothing
    }
    return 0;
}
