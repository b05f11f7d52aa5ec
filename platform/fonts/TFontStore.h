#pragma once

#include "platform/fonts/TFontFace.h"
#include "platform/fonts/TFontKey.h"
#include "platform/fonts/TFontResolver.h"

#include <QString>
#include <map>
#include <string_view>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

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

    // The stand-in face for a character the key's own face lacks (see
    // FallbackGlyph.h): its slot, or 0 when no installed font has c or c
    // needs no glyph (controls, format characters, private use). A
    // character no font has is kept for MissingCharacters.
    uint8_t FallbackSlot(const TFontKey& key, char32_t c);
    // The stand-in face that has every one of chars that wants one, so
    // that a word is shaped whole in one face: its slot, or 0 when no
    // installed font has them all.
    uint8_t FallbackSlotCovering(const TFontKey& key, std::u32string_view chars);
    const TFontFace& FallbackFace(uint8_t slot) const { return *FFallbacks[size_t(slot) - 1].Face; }
    const TResolvedFont& FallbackFont(uint8_t slot) const { return FFallbacks[size_t(slot) - 1].Font; }
    // Characters no installed font has, in the order first met, each once
    // for the store's life.
    const std::vector<char32_t>& MissingCharacters() const { return FMissing; }
    // Those not handed out before: each is told to the user once.
    std::vector<char32_t> TakeMissingToTell();

    // The face of a file, opened once. Throws EFontError when it cannot be
    // opened.
    const TFontFace& OpenFace(const TResolvedFont& font);

private:
    FT_LibraryRec_* FLibrary = nullptr;  // owned; freed after the faces
    std::unique_ptr<TFontResolver> FResolver;
    std::map<std::pair<QString, int32_t>, std::unique_ptr<TFontFace>> FFaces;
    struct TFallback {
        TResolvedFont Font;
        const TFontFace* Face;  // in FFaces
    };
    uint8_t FindFallbackSlot(const TFontKey& key, char32_t c);
    uint8_t SlotOf(const TResolvedFont& font);  // 0 when the slots are used up
    std::vector<TFallback> FFallbacks;  // slot - 1
    // The slots by the key's name as asked: measuring asks for the same
    // few characters again and again.
    std::map<std::tuple<QString, int32_t, bool, char32_t>, uint8_t> FSlots;
    std::vector<char32_t> FMissing;
    size_t FMissingTold = 0;  // the first of FMissing already handed out
};
