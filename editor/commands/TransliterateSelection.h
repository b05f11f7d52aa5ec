#pragma once

#include "editor/window/TCommandArg.h"

#include <optional>

class TDChild;

// The window's transliteration of its selection: the dialog command offers
// the table in use and answers the chosen definition's name (none without a
// selection, on Cancel or without a name); the replay command transliterates
// the selection with the named table through the part, which closes its own
// undo step.
namespace TransliterateSelection {

constexpr int32_t DialogId = 41282;
constexpr int32_t ReplayId = 41283;

std::optional<TCommandArg> Choose(TDChild& W);
void Perform(TDChild& W, const TCommandArg& arg);

}  // namespace TransliterateSelection
