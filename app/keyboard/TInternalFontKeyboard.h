#pragma once

#include "editor/formatting/TFontKeyboard.h"

// The format commands' keyboard is the program's own: it follows a font
// through section "Fonts" of the keyboard definitions. Before the main
// window has made the keyboard, no font has one.
class TInternalFontKeyboard : public TFontKeyboard {
public:
    void FromFont(const QString& FontName) override;
    bool FontIsRTL(const QString& FontName) override;
};
