#pragma once

#include <cstdint>

class TDChild;
struct TSchrift;

// Expanding an abbreviation at the caret and making a new autotext entry
// from the selection.
namespace Autotext {

constexpr int32_t Expand = 41041;
constexpr int32_t Create = 41040;

// The abbreviation ending at N replaced by its expansion in the format at
// N, which Schr receives; the warning beep with a selection (M not
// negative), a negative N or no match. Whether the text changed.
bool InsertShortCut(TDChild& W, int32_t N, int32_t M, TSchrift& Schr);
// The selection's marked-up text becomes a new entry; the beep without one.
void CreateAutotext(TDChild& W);

}  // namespace Autotext
