#pragma once

#include <cstdint>

class TDChild;

// Selecting a section or the whole part, and going to a location of the
// main text.
namespace SelectionCommands {

constexpr int32_t SelectParagraph = 41122;
constexpr int32_t SelectWord = 41123;
constexpr int32_t SelectAllText = 41125;
constexpr int32_t SelectSectionText = 41126;
constexpr int32_t GotoLocationDialog = 41059;

// From the caret's section start to its end, the section break included.
void SelectSection(TDChild& W);
// The part from its first to its last position; nothing in an empty part.
void SelectAll(TDChild& W);
// The location dialog's chapter and line, found in the main text: every
// window of the document goes to its word.
void GotoLocation(TDChild& W);

}  // namespace SelectionCommands
