#pragma once

#include "core/format/TAbsatz.h"

#include <QString>
#include <cstdint>

// A paragraph template of a document: a paragraph format under a name. ID
// identifies it inside its document ("P" entries of the text forms refer to
// it); BasedOn is the ID of the template it derives from.
struct TParaVorl {
    TAbsatz A;
    QString Name;  // at most 31 characters
    int32_t ID = 0;
    int32_t BasedOn = 0;

    // The heading level the name announces: -1 unless it contains "heading"
    // (any letter case), else the number at its first ASCII digit, 0 when
    // it has none.
    int32_t ToHeaderNr() const;
};
