#pragma once

#include "core/format/TMargin.h"

#include <QString>
#include <cstdint>

// A margin template of a document: a margin format under a name.
struct TMargVorl {
    TMargin M;
    int32_t ID = 0;
    int32_t BasedOn = 0;
    QString Name;  // at most 31 characters
};
