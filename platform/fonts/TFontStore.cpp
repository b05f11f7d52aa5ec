#include "platform/fonts/TFontStore.h"

#include "platform/fonts/EFontError.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/fonts/FallbackGlyph.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace {

// Characters drawn as nothing, or whose glyph only the font in force can
// give: no other face stands in for them.
bool WantsFallback(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000)
        return false;
    const int8_t type = u_charType(UChar32(c));
    return type != U_FORMAT_CHAR && type != U_CONTROL_CHAR && type != U_SURROGATE && type != U_UNASSIGNED;
}

}  // namespace

TFontStore::TFontStore()
{
    if (FT_Init_FreeType(&FLibrary) != 0)
        throw EFontError("FreeType could not start");
    try {
        FResolver = std::make_unique<TFontResolver>();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the library is released here.
        FT_Done_FreeType(FLibrary);
        throw;
    }
}

TFontStore::~TFontStore()
{
    // Faces must close while their library still exists, so they go first.
    FFaces.clear();
    FT_Done_FreeType(FLibrary);
}

const TFontFace& TFontStore::Face(const TFontKey& key)
{
    return OpenFace(FResolver->Resolve(key));
}

const TFontFace& TFontStore::OpenFace(const TResolvedFont& font)
{
    const auto id = std::make_pair(font.File, font.FaceIndex);
    auto found = FFaces.find(id);
    // Each face is a heap object of its own, so references and the pointers kept in the slots stay
    // good as the map grows.
    if (found == FFaces.end())
        found = FFaces.emplace(id, std::make_unique<TFontFace>(FLibrary, font.File, font.FaceIndex)).first;
    return *found->second;
}

uint8_t TFontStore::FallbackSlot(const TFontKey& key, char32_t c)
{
    if (!WantsFallback(c))
        return 0;
    const auto asked = std::make_tuple(key.FaceName, key.Weight, key.Italic, c);
    if (const auto found = FSlots.find(asked); found != FSlots.end())
        return found->second;
    const uint8_t slot = FindFallbackSlot(key, c);
    FSlots.emplace(asked, slot);
    return slot;
}

uint8_t TFontStore::FindFallbackSlot(const TFontKey& key, char32_t c)
{
    const std::optional<TResolvedFont> font = FResolver->ResolveFallback(key, c);
    if (!font) {
        // Characters are only appended, each once, which keeps the count in FMissingTold
        // meaningful.
        if (std::find(FMissing.begin(), FMissing.end(), c) == FMissing.end())
            FMissing.push_back(c);
        return 0;
    }
    return SlotOf(*font);
}

uint8_t TFontStore::SlotOf(const TResolvedFont& font)
{
    for (size_t i = 0; i < FFallbacks.size(); ++i)
        if (FFallbacks[i].Font.File == font.File && FFallbacks[i].Font.FaceIndex == font.FaceIndex)
            return uint8_t(i + 1);
    // With all slots taken a new face gets 0, while faces already numbered are still found above.
    if (FFallbacks.size() >= FallbackGlyph::MostSlots)
        return 0;
    FFallbacks.push_back({font, &OpenFace(font)});
    return uint8_t(FFallbacks.size());
}

uint8_t TFontStore::FallbackSlotCovering(const TFontKey& key, std::u32string_view chars)
{
    std::u32string wanted;
    for (const char32_t c : chars)
        if (WantsFallback(c))
            wanted += c;
    if (wanted.empty())
        return 0;
    const auto hasAll = [&wanted](const TFontFace& face) {
        return std::all_of(wanted.begin(), wanted.end(), [&face](char32_t c) { return face.HasGlyph(c); });
    };
    // The stand-in of the first character mostly has the rest too, and it
    // is known already: fontconfig is asked only when it lacks one.
    if (const uint8_t first = FallbackSlot(key, wanted.front()); first != 0 && hasAll(FallbackFace(first)))
        return first;
    // Sorting waits until here because the lookup above wants the first character in text order,
    // while ResolveCovering needs a sorted set without repeats for its cache key.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const std::optional<TResolvedFont> font = FResolver->ResolveCovering(key, wanted);
    return font ? SlotOf(*font) : 0;
}

std::vector<char32_t> TFontStore::TakeMissingToTell()
{
    // With five characters gathered and two already told, the last three are returned; a second
    // call straight after returns none.
    std::vector<char32_t> fresh(FMissing.begin() + std::ptrdiff_t(FMissingTold), FMissing.end());
    FMissingTold = FMissing.size();
    return fresh;
}
