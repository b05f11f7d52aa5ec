#pragma once

#include <cstdint>
#include <string>

// Character classes and case folding shared by the pattern reader and the
// pattern hyphenator.

// Letters and decimal digits (Lu, Ll, Lt, Lm, Lo, Nd).
bool IsLetterOrDigit(char32_t c);

// Folds to lower case per code point with the simple mapping, which keeps
// one unit per unit, so that positions in the text map back; a mapping that
// would change the unit count is not applied.
void FoldToLowerCase(std::u16string& text);
