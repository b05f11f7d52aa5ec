#pragma once

#include <cstdint>

class TFieldKind;

// The kinds of the numbering counter (4) and of the reference to a counter
// of another document (5).
namespace CounterFieldKinds {

// Null for any other type id.
const TFieldKind* Find(int32_t TypeID);
// The kind of one of the ids above.
const TFieldKind& Kind(int32_t TypeID);

}  // namespace CounterFieldKinds
