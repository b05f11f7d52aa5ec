#pragma once

#include "core/witnesses/TMs.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TDatei;

// Puts the reading of one witness at main-text words W1..W2 into the main
// text, in every critical apparatus part that records it. The user is asked
// once (Ask: the question and the reading's witnesses; true for Yes); after
// Yes each part's reading is changed as its own undo step. When any part
// is too complex at the place, the warning says so and nothing changes.
class TRoadmapReadingChange {
public:
    using TAsk = std::function<bool(const QString& question, const std::vector<TMs>& mss)>;

    TRoadmapReadingChange(TDatei& AD, TAsk AAsk) : FD(AD), FAsk(std::move(AAsk)) {}
    // The number of parts changed.
    int32_t Run(const TMs& Ms, int32_t W1, int32_t W2);

private:
    TDatei& FD;
    TAsk FAsk;
};
