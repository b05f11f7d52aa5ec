#pragma once

#include "core/format/TSchrift.h"

#include <QString>
#include <cstdint>

// A font template of a document: a character format under a name. ID
// identifies it inside its document ("P" entries of the text forms refer to
// it); BasedOn is the ID of the template it derives from.
struct TFontVorl {
    TSchrift S;
    QString Name;  // at most 31 characters
    int32_t ID = 0;
    int32_t BasedOn = 0;
};
