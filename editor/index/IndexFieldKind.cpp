/*
 * Supplies the field kind for TIndex fields, taking its answers from TIndex.
 */
#include "editor/index/IndexFieldKind.h"

#include "editor/fields/TFieldKind.h"
#include "editor/index/TIndex.h"

namespace {

class TIndexFieldKind : public TFieldKind {
public:
    int32_t TypeID() const override { return TIndex::TypeID; }
    bool Editable() const override { return TIndex::Editable; }
    std::unique_ptr<TTextField> CreateField(TDCFile* AF, int32_t AA) const override
    {
        return std::make_unique<TIndex>(AF, AA);
    }
};

}  // namespace

const TFieldKind& IndexFieldKind()
{
    // Built on the first call; callers share this object and must not delete it.
    static const TIndexFieldKind kind;
    return kind;
}
