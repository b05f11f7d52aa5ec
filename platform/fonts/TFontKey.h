#pragma once

#include <QString>
#include <cstdint>

// A font as the layout asks for it: face name, height, weight, italic,
// underline, strike-out and character set. Height follows the usual logical
// font rule: negative is the em height, positive the cell height (ascent +
// descent), 0 the font's design size; its unit is whatever the asker uses
// (logical units on a device context, font units for design metrics).
// Weight runs 1 to 1000 (400 regular, 700 bold; 0 means regular).
struct TFontKey {
    QString FaceName;
    int32_t Height = 0;
    int32_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t Charset = 1;    // 0 Western, 1 any, 2 symbol, 161 Greek ...

    bool IsBold() const { return Weight >= 600; }
    // The same font at another height.
    TFontKey WithHeight(int32_t height) const;
    // One line for logs, e.g. "Liberation Serif h-423 w700 italic cs0".
    QString ToString() const;

    bool operator==(const TFontKey&) const = default;
};

size_t qHash(const TFontKey& key, size_t seed = 0);
