/*
 * Loads a plug-in, finds its Hyphenate function and lets tests call it with strings instead of raw
 * buffers. A failed load does not throw: it leaves FHyphenate null and a message in FError, and
 * only a later Call throws. Hyphenate copies word and flags into buffers of its own, goes through
 * Call and turns the bytes back into text.
 */
#include "TPluginLibrary.h"

#include <dlfcn.h>
#include <stdexcept>
#include <vector>

TPluginLibrary::TPluginLibrary(const std::string& path)
{
    FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        FError = dlerror();
        return;
    }
    FHyphenate = reinterpret_cast<THyphenateProc>(dlsym(FHandle, "Hyphenate"));
    // The handle stays set in this case, so the destructor still closes the library although
    // IsLoaded is false.
    if (!FHyphenate)
        FError = "no Hyphenate in " + path;
}

TPluginLibrary::~TPluginLibrary()
{
    if (FHandle)
        dlclose(FHandle);
}

void TPluginLibrary::Call(int32_t langId, const char16_t* S, uint32_t lS, uint8_t* PH) const
{
    if (!FHyphenate)
        throw std::logic_error("plug-in not loaded: " + FError);
    FHyphenate(langId, S, lS, PH);
}

std::string TPluginLibrary::Hyphenate(const std::u16string& word, const std::string& entryFlags,
                                      int32_t langId) const
{
    // The plug-in gets a single length for both buffers, so a shorter flag string would let it run
    // past the end of the flags.
    if (entryFlags.size() != word.size())
        throw std::logic_error("one entry flag per unit");
    // Exact sizes on the heap, so that ASan sees any access beyond the word.
    std::vector<char16_t> units(word.begin(), word.end());
    std::vector<uint8_t> flags;
    for (char flag : entryFlags)
        flags.push_back(flag == '1' ? 1 : 0);
    Call(langId, units.data(), uint32_t(units.size()), flags.data());
    std::string result;
    // A '?' marks a byte that is neither 0 nor 1; it matches no expected string, so the test shows
    // it instead of taking it for a set flag.
    for (uint8_t flag : flags)
        result += flag == 0 ? '0' : flag == 1 ? '1' : '?';
    return result;
}

std::string TPluginLibrary::Hyphenate(const std::u16string& word) const
{
    return Hyphenate(word, std::string(word.size(), '1'));
}

std::string GeezHyphenatorPath()
{
    return GEEZ_HYPHENATOR_PATH;
}

std::string TranslitHyphenatorPath()
{
    return TRANSLIT_HYPHENATOR_PATH;
}
