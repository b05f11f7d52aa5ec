#pragma once

#include <cstdint>

class TDCFile;

// The language id of the character format in force at A: the governing
// "{F" span's language over the part's default paragraph format. Paragraph
// and margin formats are not consulted yet; 0 when nothing sets one.
int32_t LanguageAt(TDCFile& F, int32_t A);
