/*
 * Merges changes into a separator line field by field and ranks two lines, thickness first and
 * length second.
 */
#include "core/formatpart/TAppNotLinie.h"

#include "core/format/FormatAlgebra.h"

namespace {

// In 64 bits: ends far apart must not wrap around.
int64_t LengthOf(const TAppNotLinie& line)
{
    return int64_t(line.R) - int64_t(line.L);
}

}  // namespace

void TAppNotLinie::TransferChanges(const TAppNotLinie& ol, const TAppNotLinie& nl)
{
    FormatAlgebra::TakeChange(L, ol.L, nl.L);
    FormatAlgebra::TakeChange(R, ol.R, nl.R);
    FormatAlgebra::TakeChange(Abst, ol.Abst, nl.Abst);
    FormatAlgebra::TakeChange(Breite, ol.Breite, nl.Breite);
}

bool TAppNotLinie::IsBetterThan(const TAppNotLinie& al) const
{
    if (Breite != al.Breite)
        return Breite > al.Breite;
    // Strict, so equal lines do not beat each other: at the same Breite, 0 to 500 beats 100 to
    // 500.
    return LengthOf(*this) > LengthOf(al);
}
