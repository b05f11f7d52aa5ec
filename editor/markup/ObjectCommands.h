#pragma once

#include <cstdint>

class TDChild;

// The commands of the embedded object at or around the selection: filling
// the object menu as it opens, copying the object and running its own menu
// entries.
namespace ObjectCommands {

constexpr int32_t FillMenu = 41131;
constexpr int32_t Copy = 41135;
constexpr int32_t Do1 = 41140;  // ... 41149 the tenth entry

bool Takes(int32_t id);
// Nothing without an object tag at the selection.
void Perform(TDChild& W, int32_t id);

}  // namespace ObjectCommands
