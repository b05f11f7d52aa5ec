#pragma once

#include <cstdint>

// The citation field: a computed field ("{T") that cites items of one of
// the document's bibliographies. What the document windows rely on of it;
// its items, dialog and text come with the bibliographies.
class TBiblioReference {
public:
    static constexpr int32_t TypeID = 10;
    static constexpr bool Editable = false;
    static constexpr int32_t RegistryOrder = 10;  // 1-based place in the field registry
    // Its new content is prepared for insertion without flags, so no
    // internal-font adjustment.
    static constexpr int32_t UpdateInsertFlags = 0;
};
