#pragma once

#include <cstdint>
#include <vector>

// One key sent to a document window: a key code of editor/window/KeyCodes.h
// and a shift state (1 Shift, 4 Ctrl).
struct TKeyStroke {
    int32_t Key = 0;
    uint32_t Shift = 0;
    friend bool operator==(const TKeyStroke&, const TKeyStroke&) = default;
};

// How the manual collation moves through the main text.
enum class TCollationMove : uint8_t { Left, Right, Up, Down, PageUp, PageDown, Home, End };

// The keys that make a move, while a variant is being selected or not.
// Left and Right go by words; selecting to the right ends the selection at
// the end of the next word, not after the blank that follows it.
std::vector<TKeyStroke> CollationMoveKeys(TCollationMove move, bool selecting);
