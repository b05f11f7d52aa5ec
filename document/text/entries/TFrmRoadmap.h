#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class TAppFile;

// The road-map window of a critical apparatus part: a map of the entries
// along the main text. The witness tools provide the window; until they
// install a maker, asking for a map says that it is not available.
class TFrmRoadmap {
public:
    virtual ~TFrmRoadmap() = default;

    virtual void Show() = 0;
    // The entry of main-text word W changed.
    virtual void ChangeWord(int32_t W) = 0;
    // Brings the map to the words W1..W2 (W2 -1: W1 alone), widening the
    // view to the range when Expand is set.
    virtual void Synchronize(int32_t W1, int32_t W2, bool Expand) = 0;

    using TMaker = std::function<std::unique_ptr<TFrmRoadmap>(TAppFile&)>;
    // A new map of the part; none without an installed maker.
    static std::unique_ptr<TFrmRoadmap> Create(TAppFile& part);
    static void Install(TMaker maker);
    static bool HasMaker();
};
