/*
 * Turns the static TypeID and Editable of a field class into a run-time kind object that also
 * makes the fields, so that a type id alone is enough to pick one.
 */
#include "editor/bibliography/BiblioFieldKinds.h"

#include "editor/bibliography/TBiblioList.h"
#include "editor/bibliography/TBiblioReference.h"
#include "editor/fields/TFieldKind.h"

namespace {

template <class TField>
class TBiblioFieldKind : public TFieldKind {
public:
    int32_t TypeID() const override { return TField::TypeID; }
    bool Editable() const override { return TField::Editable; }
    std::unique_ptr<TTextField> CreateField(TDCFile* AF, int32_t AA) const override
    {
        return std::make_unique<TField>(AF, AA);
    }
};

const TBiblioFieldKind<TBiblioReference> CitationKind;
const TBiblioFieldKind<TBiblioList> ListKind;

}  // namespace

namespace BiblioFieldKinds {

const TFieldKind* Find(int32_t TypeID)
{
    switch (TypeID) {
    case TBiblioReference::TypeID: return &CitationKind;
    case TBiblioList::TypeID: return &ListKind;
    default: return nullptr;
    }
}

const TFieldKind& Kind(int32_t TypeID)
{
    // Find gives null for an id other than 10 or 11, so callers pass one of these two.
    return *Find(TypeID);
}

}  // namespace BiblioFieldKinds
