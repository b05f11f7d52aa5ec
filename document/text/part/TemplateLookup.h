#pragma once

#include "core/TDateiFormatBasic.h"

#include <cstdint>

// The template of a document format by its id; none for a missing format,
// an id below 1 (margin templates: below 0) or an id the store lacks.
const TFontVorl* FindFontVorl(TDateiFormatBasic* format, int32_t id);
const TParaVorl* FindParaVorl(TDateiFormatBasic* format, int32_t id);
const TMargVorl* FindMargVorl(TDateiFormatBasic* format, int32_t id);
