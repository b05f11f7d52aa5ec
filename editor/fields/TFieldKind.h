#pragma once

#include "editor/fields/TTextField.h"
#include "editor/intext/TTextObjectClass.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>


// What is known of a field kind without a field: its type id, whether it is
// editable, and how a field of it is made from markup or from a TEI element.
class TFieldKind : public TTextObjectClass {
public:
    virtual int32_t TypeID() const = 0;
    virtual bool Editable() const { return false; }
    // Pasted or imported fields of this kind must be refreshed.
    virtual bool NeedsUpdating() const { return false; }
    // A field of the kind on the area at AA (-1: not yet in a text).
    virtual std::unique_ptr<TTextField> CreateField(TDCFile* AF, int32_t AA) const = 0;
    // A field of the kind for the TEI element Name with its attributes; null
    // when the kind does not take it.
    virtual std::unique_ptr<TTextField> FromTEI(TDCFile* AF, const QByteArray& Name) const { return nullptr; }
    // Inserts a new field of the kind over A1..A2 from its dialog.
    bool InsertFromDialog(TDCFile& AF, int32_t A1, int32_t A2) const;

    QByteArray OpeningTag() const { return Editable() ? QByteArrayLiteral("{E") : QByteArrayLiteral("{T"); }
    QByteArray ClosingTag() const { return Editable() ? QByteArrayLiteral("\\E}") : QByteArrayLiteral("\\T}"); }

    // The field lookup of every kind is the field's.
    std::unique_ptr<TTextObject> Get(TDCFile& AF, int32_t A1, int32_t A2) const override;
    bool Test(TDCFile& AF, int32_t A1, int32_t A2) const override;
    std::unique_ptr<TTextObject> Create(TDCFile* AF, int32_t AA) const override;
};

// The eleven kinds in registry order; a field's kind is found by its type
// id, a TEI element's by the first kind that takes it.
namespace FieldRegistry {

const std::vector<const TFieldKind*>& Kinds();
const TFieldKind* KindOf(int32_t TypeID);
// The first kind in registry order that takes the element.
std::unique_ptr<TTextField> FromTEI(TDCFile* AF, const QByteArray& Name);
// Puts Kind in the place of the kind with its type id (tests, and the
// kinds that come later); null puts the built-in one back.
void Replace(int32_t TypeID, const TFieldKind* Kind);

}  // namespace FieldRegistry
