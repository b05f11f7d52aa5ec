#pragma once

#include <cstdint>

// The bibliography list field: an editable field ("{E") that lists the
// items of one of the document's bibliographies. What the document windows
// rely on of it; its items, dialog and text come with the bibliographies.
class TBiblioList {
public:
    static constexpr int32_t TypeID = 11;
    static constexpr bool Editable = true;
    static constexpr int32_t RegistryOrder = 11;  // the last of the field registry
    // Its new content is prepared for insertion without flags, so no
    // internal-font adjustment.
    static constexpr int32_t UpdateInsertFlags = 0;
};
