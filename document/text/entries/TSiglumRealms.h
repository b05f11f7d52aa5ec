#pragma once

#include <cstdint>
#include <vector>

// A realm command of an apparatus part: from its position A on the sigla
// of realm ID apply.
struct TSiglumRealm {
    int32_t A = 0;
    int32_t ID = 0;
    friend bool operator==(const TSiglumRealm&, const TSiglumRealm&) = default;
};

// The realm commands of a part in text order.
using TSiglumRealms = std::vector<TSiglumRealm>;
