#pragma once

#include <cstdint>

// The characters of the Symbol font in Unicode. The font's codes run from
// 0x20 to 0xFF; Word and LibreOffice also write them as private-use code
// points U+F020 to U+F0FF.
namespace SymbolFontCharacters {

// The Unicode character of a Symbol-font code in either form; the code
// itself when the font has none there.
char32_t ToUnicode(char32_t code);

}  // namespace SymbolFontCharacters
