#pragma once

#include <QString>
#include <cstdint>

// Colour values as the records store them: red in the low byte, green in
// the second, blue in the third; a negative value names a system colour.
using TColor = int32_t;

// A CSS colour: "#rrggbb", "rgb(r,g,b)", "rgba(r,g,b,a)" (alpha ignored), a
// CSS/SVG colour keyword, one of the classic "cl" colour names, or a
// decimal or "$"/"0x" hexadecimal colour value. Anything else gives
// defaultColor.
TColor CssToColor(const QString& text, TColor defaultColor);
// The classic name of a plain colour value without its "cl" ("Red" for
// 0x0000FF, "MoneyGreen" ...); empty for any other value.
QString ClassicColorName(TColor color);
// "r,g,b": unreadable numbers count as 0, each taken modulo 256.
TColor RgbTextToColor(const QString& text);
// Exchanges the red and blue bytes and clears the top byte.
TColor SwapRedBlue(TColor color);
// Pulls every channel towards (percent < 100) or away from mid grey; system
// colours are returned unchanged. Channels wrap modulo 256 beyond 100 %.
TColor ColorContrast(TColor color, int32_t percent);
// Mixes the squares of each byte (percent of c2), which keeps a blend of
// black and white as bright as the eye expects (180, not 128).
TColor BlendColors(TColor c1, TColor c2, int32_t percent);
