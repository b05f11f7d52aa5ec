#pragma once

#include <cstdint>
#include <string_view>

// OpenType tags as the layout keeps them: four ASCII characters in 32 bits,
// the first character in the lowest byte ("kern" is 0x6E72656B). HarfBuzz
// packs the first character in the highest byte; these convert between the
// two.
namespace OpenTypeTag {

constexpr uint32_t FromChars(std::string_view chars)
{
    uint32_t tag = 0;
    for (size_t i = 0; i < 4; ++i)
        tag |= uint32_t(uint8_t(i < chars.size() ? chars[i] : ' ')) << (8 * i);
    return tag;
}

constexpr uint32_t ToHb(uint32_t tag)
{
    return ((tag & 0xFF) << 24) | ((tag & 0xFF00) << 8) | ((tag >> 8) & 0xFF00) | (tag >> 24);
}

constexpr uint32_t FromHb(uint32_t hbTag)
{
    return ToHb(hbTag);  // the byte swap is its own inverse
}

constexpr uint32_t Latn = FromChars("latn");
constexpr uint32_t Dflt = FromChars("dflt");

}  // namespace OpenTypeTag
