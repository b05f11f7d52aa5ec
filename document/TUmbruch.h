#pragma once

#include <cstdint>

// A document's page-break state. The page layout that fills it comes
// later; until then it keeps only the need bits other documents add (what
// their layout needs of this one), so the open-document list can record
// and reset them.
class TUmbruch {
public:
    void SetNeed(uint32_t NU) { FNeed |= NU; }
    void ResetNeed() { FNeed = 0; }
    uint32_t Need() const { return FNeed; }

private:
    uint32_t FNeed = 0;
};
