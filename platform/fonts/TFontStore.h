#pragma once

#include "platform/fonts/TFontFace.h"
#include "platform/fonts/TFontKey.h"
#include "platform/fonts/TFontResolver.h"

#include <QString>
#include <map>
#include <memory>
#include <utility>

struct FT_LibraryRec_;

// The program's fonts: resolves font keys through fontconfig and keeps every
// face it opened, each file and face once, for the store's lifetime. One per
// application context (Global<TFontStore>()); main thread only.
class TFontStore {
public:
    TFontStore();  // throws EFontError when FreeType or fontconfig cannot start
    ~TFontStore();
    TFontStore(const TFontStore&) = delete;
    TFontStore& operator=(const TFontStore&) = delete;

    // The face standing for the key; its height plays no part. Throws
    // EFontError when no font can be found or opened.
    const TFontFace& Face(const TFontKey& key);
    TResolvedFont Resolve(const TFontKey& key) { return FResolver->Resolve(key); }
    const std::vector<TFontSubstitution>& Substitutions() const { return FResolver->Substitutions(); }

private:
    FT_LibraryRec_* FLibrary = nullptr;  // owned; freed after the faces
    std::unique_ptr<TFontResolver> FResolver;
    std::map<std::pair<QString, int32_t>, std::unique_ptr<TFontFace>> FFaces;
};
