#pragma once

#include <QString>

// The outside keyboard program's library, which the program would load by
// name and call by ordinal. The program does not exist on Linux: the layer
// reports it unavailable and never hands out an entry.
namespace KeyboardLibrary {
// Always false here.
bool Load(const QString& name);
}  // namespace KeyboardLibrary
