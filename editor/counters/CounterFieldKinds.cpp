/*
 * Maps the type ids of the two counter fields to constant kind objects that create the fields and
 * mark them as needing updates. One template serves both, as only the field class differs. Callers
 * receive pointers or references to these file-level constants and do not own them.
 */
#include "editor/counters/CounterFieldKinds.h"

#include "editor/counters/TCounter.h"
#include "editor/counters/TCrossDocCounterReference.h"
#include "editor/fields/TFieldKind.h"

namespace {

// Both are computed fields that pasting and importing must refresh; neither
// is read from TEI.
template <class TField>
class TCounterKindOf : public TFieldKind {
public:
    int32_t TypeID() const override { return TField::TypeID; }
    bool NeedsUpdating() const override { return true; }
    std::unique_ptr<TTextField> CreateField(TDCFile* AF, int32_t AA) const override
    {
        return std::make_unique<TField>(AF, AA);
    }
};

const TCounterKindOf<TCounter> CounterKind;
const TCounterKindOf<TCrossDocCounterReference> CounterReferenceKind;

}  // namespace

namespace CounterFieldKinds {

const TFieldKind* Find(int32_t TypeID)
{
    switch (TypeID) {
    case TCounter::TypeID: return &CounterKind;
    case TCrossDocCounterReference::TypeID: return &CounterReferenceKind;
    default: return nullptr;
    }
}

const TFieldKind& Kind(int32_t TypeID)
{
    // Precondition: TypeID is one of the two ids Find knows, because its result is dereferenced
    // without a null test.
    return *Find(TypeID);
}

}  // namespace CounterFieldKinds
