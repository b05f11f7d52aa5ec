/*
 * Merges an edit of one margin's numbering, deciding kind, interval and shift separately through
 * FormatAlgebra::TakeChange.
 */
#include "core/formatpart/TLineNumbers.h"

#include "core/format/FormatAlgebra.h"

void TLineNumbers::TransferChanges(const TLineNumbers& old, const TLineNumbers& neu)
{
    FormatAlgebra::TakeChange(Art, old.Art, neu.Art);
    FormatAlgebra::TakeChange(WieOft, old.WieOft, neu.WieOft);
    FormatAlgebra::TakeChange(Shift, old.Shift, neu.Shift);
}
