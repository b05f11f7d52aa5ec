#pragma once

#include <cstdint>

// The index field: an editable field ("{E") whose parameters hold the index
// settings, "Update together with References" among them, and whose content
// is the index. What the document windows rely on of it; its settings,
// dialog and content come with the index builder.
class TIndex {
public:
    static constexpr int32_t TypeID = 7;
    static constexpr bool Editable = true;
    static constexpr int32_t RegistryOrder = 8;  // 1-based place in the field registry
};
