#pragma once

#include <cstdint>

class TDChild;

// The menu commands that run a window's text operations on its caret and
// mark: swap margin, sort paragraphs and print window. Each closes its own
// undo step.
namespace TextOpsCommands {

constexpr int32_t SwapMargin = 41071;
constexpr int32_t PrintWindow = 41281;
constexpr int32_t SortParagraphs = 41304;

bool Takes(int32_t id);
void Perform(TDChild& W, int32_t id);

}  // namespace TextOpsCommands
