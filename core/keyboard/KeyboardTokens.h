#pragma once

#include <QString>
#include <cstdint>

// Character tokens of the keyboard definitions: one character, or the
// acute accent U+00B4 followed by 4 hexadecimal digits, or the grave accent
// followed by 5, for the code point they give. An escape character without
// its full number of digits stands for itself.

// The token at pos, which moves past it; 0 at the end of text.
char32_t ReadKeyboardToken(const QString& text, qsizetype& pos);

// The token as the key and pair sections read it: codes below 32 become "!".
char32_t ReadLayoutToken(const QString& text, qsizetype& pos);
