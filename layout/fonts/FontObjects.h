#pragma once

#include "platform/fonts/TFontKey.h"

#include <memory>

// A font object as drawing code hands it around: the font key it was made
// from. Its handle (TFontHandle) owns it; every font object goes through
// DeleteGdiObject, so that the measuring context never keeps a font that no
// longer exists.
struct TFontObject {
    TFontKey Key;
};

// Tells FontDC that h goes away, then frees it; false for no object.
bool DeleteGdiObject(TFontObject* h);

struct TGdiObjectDeleter {
    void operator()(TFontObject* h) const { DeleteGdiObject(h); }
};
using TFontHandle = std::unique_ptr<TFontObject, TGdiObjectDeleter>;

TFontHandle CreateFontObject(const TFontKey& key);
