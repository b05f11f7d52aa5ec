#pragma once

#include "core/TAbsatz.h"

#include <QString>
#include <cstdint>

// A paragraph template of a document: a paragraph format under a name.
struct TParaVorl {
    TAbsatz A;
    QString Name;  // at most 31 characters
    int32_t ID = 0;
    int32_t BasedOn = 0;
};
