#include "platform/fonts/TFontStore.h"

#include "platform/fonts/EFontError.h"

#include <ft2build.h>
#include FT_FREETYPE_H

TFontStore::TFontStore()
{
    if (FT_Init_FreeType(&FLibrary) != 0)
        throw EFontError("FreeType could not start");
    try {
        FResolver = std::make_unique<TFontResolver>();
    } catch (...) {
        FT_Done_FreeType(FLibrary);
        throw;
    }
}

TFontStore::~TFontStore()
{
    FFaces.clear();
    FT_Done_FreeType(FLibrary);
}

const TFontFace& TFontStore::Face(const TFontKey& key)
{
    const TResolvedFont font = FResolver->Resolve(key);
    const auto id = std::make_pair(font.File, font.FaceIndex);
    auto found = FFaces.find(id);
    if (found == FFaces.end())
        found = FFaces.emplace(id, std::make_unique<TFontFace>(FLibrary, font.File, font.FaceIndex)).first;
    return *found->second;
}
