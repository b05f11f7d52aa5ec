#pragma once

#include "plugins/HyphenatePlugin.h"

#include <string>

// A hyphenation plug-in loaded with dlopen, as the program loads it; the
// library is closed again when the object goes.
class TPluginLibrary {
public:
    explicit TPluginLibrary(const std::string& path);
    ~TPluginLibrary();
    TPluginLibrary(const TPluginLibrary&) = delete;
    TPluginLibrary& operator=(const TPluginLibrary&) = delete;

    bool IsLoaded() const { return FHyphenate != nullptr; }
    const std::string& Error() const { return FError; }

    // Flags as text, one '0' or '1' per unit: "0101".
    std::string Hyphenate(const std::u16string& word, const std::string& entryFlags,
                          int32_t langId = 0) const;
    // With every entry flag 1.
    std::string Hyphenate(const std::u16string& word) const;
    void Call(int32_t langId, const char16_t* S, uint32_t lS, uint8_t* PH) const;

private:
    void* FHandle = nullptr;
    THyphenateProc FHyphenate = nullptr;
    std::string FError;
};

// Where the build put the two libraries.
std::string GeezHyphenatorPath();
std::string TranslitHyphenatorPath();
