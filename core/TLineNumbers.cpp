/*
 * Merges an edit into line-number settings: a field takes the new value only if it still holds the
 * old one.
 */
#include "core/TLineNumbers.h"

namespace {

template <class T>
void TakeChange(T& field, const T& old, const T& neu)
{
    if (field == old && old != neu)
        field = neu;
}

}  // namespace

void TLineNumbers::TransferChanges(const TLineNumbers& old, const TLineNumbers& neu)
{
    TakeChange(Art, old.Art, neu.Art);
    TakeChange(WieOft, old.WieOft, neu.WieOft);
    TakeChange(Shift, old.Shift, neu.Shift);
}
