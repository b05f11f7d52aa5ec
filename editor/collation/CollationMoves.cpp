/*
 * A collation move is translated into the keystrokes that perform it, to be sent in the order
 * returned.
 */
#include "editor/collation/CollationMoves.h"

#include "editor/window/KeyCodes.h"

namespace collation_moves_detail {

constexpr uint32_t Shift = 1;
constexpr uint32_t Ctrl = 4;

int32_t PlainKeyOf(TCollationMove move)
{
    switch (move) {
    case TCollationMove::Left: return VK_LEFT;
    case TCollationMove::Right: return VK_RIGHT;
    case TCollationMove::Up: return VK_UP;
    case TCollationMove::Down: return VK_DOWN;
    case TCollationMove::PageUp: return VK_PRIOR;
    case TCollationMove::PageDown: return VK_NEXT;
    case TCollationMove::Home: return VK_HOME;
    case TCollationMove::End: return VK_END;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

}  // namespace collation_moves_detail

std::vector<TKeyStroke> CollationMoveKeys(TCollationMove move, bool selecting)
{
    using namespace collation_moves_detail;
    switch (move) {
    case TCollationMove::Left:
        // A word back, then one character more: in "ab cd ef" from 5 to 3, then to 2, the end of
        // the previous word.
        if (selecting)
            return {{VK_LEFT, Ctrl | Shift}, {VK_LEFT, Shift}};
        return {{VK_LEFT, Ctrl}};
    case TCollationMove::Right:
        if (selecting)
            return {{VK_RIGHT, Shift}, {VK_RIGHT, Ctrl | Shift}, {VK_LEFT, Shift}};
        return {{VK_RIGHT, Ctrl}};
    default:
        return {{PlainKeyOf(move), selecting ? Shift : 0}};
    }
}
