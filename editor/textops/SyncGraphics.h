#pragma once

#include <cstdint>

class TDCFile;
class TDChild;

namespace SyncGraphics {

// With a graphics viewer open for the window's part, the graphic link
// nearest the caret within its paragraph shows its picture there.
bool Sync(TDChild& W);
// The graphic link nearest before AA within N..AA, else the first after AA
// up to M, shows its picture in the part's viewer; false when none.
bool Sync(TDCFile& F, int32_t AA, int32_t N, int32_t M);

}  // namespace SyncGraphics
