#pragma once

#include "core/format/TSchrift.h"

#include <cstdint>
#include <memory>

// What the user chooses for one VRNA import: the text number, whether
// blanks are added after punctuation in the apparatus, the quotation font.
struct TVRNAChoice {
    int32_t Nr = 1;  // -1 when the typed text is no number
    bool AddSpaces = false;
    TSchrift FZitat;
};

// Asks for the choice. The windowed program installs its dialog; until
// then every import is cancelled, as a closed dialog would.
class TVRNAChoices {
public:
    virtual ~TVRNAChoices() = default;
    // False when the user cancels.
    virtual bool Ask(TVRNAChoice& choice) { return false; }

    static TVRNAChoices& Current();
    static void Install(std::unique_ptr<TVRNAChoices> choices);
};
