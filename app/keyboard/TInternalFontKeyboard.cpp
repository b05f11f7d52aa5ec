/*
 * Passes font questions on to the global keyboard, looked up anew at each call; without one,
 * FromFont does nothing and FontIsRTL answers false.
 */
#include "app/keyboard/TInternalFontKeyboard.h"

#include "core/keyboard/TKeyboard.h"

void TInternalFontKeyboard::FromFont(const QString& FontName)
{
    if (TKeyboard* keyboard = Keyboard())
        keyboard->FromFont(FontName);
}

bool TInternalFontKeyboard::FontIsRTL(const QString& FontName)
{
    TKeyboard* keyboard = Keyboard();
    return keyboard != nullptr && keyboard->FontIsRTL(FontName);
}
