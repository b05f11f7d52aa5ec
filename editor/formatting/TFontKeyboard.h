#pragma once

#include <QString>
#include <memory>

// The internal keyboard as the format commands see it: it follows a font
// and tells whether that font writes right to left. Without the keyboard
// window (the default) no font has a keyboard and every font counts as
// left to right; tests install a fake.
class TFontKeyboard {
public:
    virtual ~TFontKeyboard() = default;

    virtual void FromFont(const QString& FontName) {}
    virtual bool FontIsRTL(const QString& FontName) { return false; }

    static TFontKeyboard& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TFontKeyboard> keyboard);
};
