#pragma once

#include "core/witnesses/TMs.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

// One group of witnesses that shares readings, with its weights and its
// place in the tree. Witnesses are kept sorted by number, then attribute
// byte, with bit 0 cleared: 5 and 5i are one witness.
struct TGruppe {
    static constexpr uint8_t FlagVisible = 1;
    static constexpr uint8_t FlagExcluded = 4;     // by "No overlap"
    static constexpr uint8_t FlagPassedThrough = 8;

    int32_t nMs() const { return int32_t(Ms.size()); }
    bool Has(uint8_t flag) const { return (Flags & flag) != 0; }
    // Every witness of Other is one of this group.
    bool Contains(const TGruppe& Other) const;

    std::vector<TMs> Ms;
    // [0] raw, [1] bottom-up (raw plus the raw weights of all groups that
    // contain this one), [2] the weight that chooses parents.
    int32_t Value[3] = {0, 0, 0};
    QPoint Pos{-1, 0};
    int32_t Siglum = -1;      // 1-based siglum whose witness list is this group
    int32_t Mother = -1;
    std::vector<int32_t> AllAncestors;
    std::vector<int32_t> DirectAncestors;
    std::vector<int32_t> Children;
    uint8_t Flags = 0;
};

using TGruppenArr = std::vector<TGruppe>;

// The witness number followed by the abbreviations of its attribute bits
// 1 to 6 ("12vl.ac.").
QString StemmaWitnessLabel(const TMs& Ms);
// Sorted, normalised form of a witness list (duplicates by the witness rule removed).
std::vector<TMs> StemmaSortedWitnesses(std::vector<TMs> Mss);
