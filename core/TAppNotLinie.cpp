/*
 * Carries edits over into a line field by field and ranks lines by Breite, then by length.
 */
#include "core/TAppNotLinie.h"

namespace {

void TakeChange(int32_t& field, int32_t old, int32_t neu)
{
    if (field == old)
        field = neu;
}

// In 64 bits: ends far apart must not wrap around.
int64_t LengthOf(const TAppNotLinie& line)
{
    return int64_t(line.R) - int64_t(line.L);
}

}  // namespace

// With L 5 here, 5 in ol and 8 in nl, L becomes 8; an L of 6 stays.
void TAppNotLinie::TransferChanges(const TAppNotLinie& ol, const TAppNotLinie& nl)
{
    TakeChange(L, ol.L, nl.L);
    TakeChange(R, ol.R, nl.R);
    TakeChange(Abst, ol.Abst, nl.Abst);
    TakeChange(Breite, ol.Breite, nl.Breite);
}

bool TAppNotLinie::IsBetterThan(const TAppNotLinie& al) const
{
    if (Breite != al.Breite)
        return Breite > al.Breite;
    return LengthOf(*this) > LengthOf(al);
}
