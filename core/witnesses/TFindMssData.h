#pragma once

#include "core/witnesses/TMs.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// The witness condition of a search: witnesses that must be present, those
// that must be absent, and a constellation expression (empty: none). Each
// list is its own count; the counts are 16-bit.
struct TFindMssData {
    std::vector<TMs> Mss;
    std::vector<TMs> MssMinus;
    QByteArray Rules;

    uint16_t nMss() const { return uint16_t(Mss.size()); }
    uint16_t nMssMinus() const { return uint16_t(MssMinus.size()); }
};
