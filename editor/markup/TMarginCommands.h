#pragma once

#include "core/markup/TTextFlags.h"

#include <cstdint>

class TDChild;

// Margin notes, commands and chapter identifiers as areas of a window's
// text: putting a margin note in, dissolving such areas into plain text
// and deleting them with their content. Each answers whether the text
// changed, which closes the command's undo step.
namespace MarginCommands {

constexpr int32_t InnerMargin = 41010;
constexpr int32_t OuterMargin = 41011;
constexpr int32_t DeleteMargins = 41325;
constexpr int32_t DeleteCommands = 41326;
constexpr int32_t DeleteChapters = 41327;

// An inner (41010) or outer (41011) margin note at the caret (M negative)
// or around N..M; N comes back as the new caret. Refused with the warning
// beep where markup does not allow margin text.
bool InsertMargin(TDChild& W, int32_t& N, int32_t M, TTextFlags& Flg, int32_t ItemID);
// The dispatcher's margin command: caret and mark, then the caret placed.
bool InsertMarginAtCaret(TDChild& W, int32_t ItemID);
// Removes chapter, margin and command markup from the object at the caret
// or from the selection N..M.
bool NormalText(TDChild& W, int32_t N, int32_t M);
// Deletes every margin, command or chapter identifier (by id) between
// caret and mark, then the one at the selection's start.
bool DeleteTextObjects(TDChild& W, int32_t ItemID);

}  // namespace MarginCommands
