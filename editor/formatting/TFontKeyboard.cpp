/*
 * Holds the one installed keyboard, created on first use, so Current has an object even without an
 * Install.
 */
#include "editor/formatting/TFontKeyboard.h"

namespace {

std::unique_ptr<TFontKeyboard>& Installed()
{
    static std::unique_ptr<TFontKeyboard> keyboard = std::make_unique<TFontKeyboard>();
    return keyboard;
}

}  // namespace

TFontKeyboard& TFontKeyboard::Current()
{
    return *Installed();
}

void TFontKeyboard::Install(std::unique_ptr<TFontKeyboard> keyboard)
{
    // Destroys the previous keyboard; references from an earlier Current become invalid.
    Installed() = keyboard ? std::move(keyboard) : std::make_unique<TFontKeyboard>();
}
