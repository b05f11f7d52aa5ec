#pragma once

#include <cstdint>

// One shift of main-text word numbers: the old words W1..W21 are now the
// words W1..W22, and every later word moves by W22 - W21.
struct TChangeWord {
    int32_t W1 = 0;
    int32_t W21 = 0;
    int32_t W22 = 0;
    friend bool operator==(const TChangeWord&, const TChangeWord&) = default;
};
