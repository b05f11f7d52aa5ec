#pragma once

#include <cstdint>

class TDChild;

// Changes made to single tags and characters through their pop-ups and
// dialogs.
namespace GlyphAndReferenceTags {

// The OpenType alternate of Kind for the character left of the caret,
// from the alternates pop-up. Refused with a beep without OpenType
// rendering or with a selection; true when the character changed.
bool ChooseAlternate(TDChild& W, int32_t Kind);

// The header reference tag ("{N" at A) rewritten from the "Header
// Reference" dialog; an existing page layout's running headers are
// refreshed. True when the tag changed.
bool EditHeaderRef(TDChild& W, int32_t A);

// The object reference whose tag letter is at A rescaled in the "Scale
// Object" dialog; true when the reference changed.
bool ScaleObject(TDChild& W, int32_t A);

}  // namespace GlyphAndReferenceTags
