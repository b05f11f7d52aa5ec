/*
 * Keeps the table of field kinds and inserts new fields from their dialogs. Lookups by type id and
 * by TEI element walk the same table in order, so a kind put in by Replace serves both from then
 * on. The object lookups of a kind are handed on to the field class, which reads the kind from the
 * markup.
 */
#include "editor/fields/TFieldKind.h"

#include "core/SystemHelpers.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "editor/fields/MinimalFieldKinds.h"
#include "editor/fields/TTextField.h"
#include "editor/intext/ObjectMenuCommands.h"

#include <array>

namespace {

std::vector<const TFieldKind*>& Table()
{
    // The table is a copy, so Replace can change it while the built-in list stays intact for
    // putting a kind back.
    static std::vector<const TFieldKind*> table = MinimalFieldKinds::All();
    return table;
}

bool InsideArea(TDCFile& AF, int32_t A)
{
    return !AF.Pos2Flag(A).IsText();
}

}  // namespace

std::unique_ptr<TTextObject> TFieldKind::Get(TDCFile& AF, int32_t A1, int32_t A2) const
{
    return TTextField::ObjectClass().Get(AF, A1, A2);
}

bool TFieldKind::Test(TDCFile& AF, int32_t A1, int32_t A2) const
{
    return TTextField::ObjectClass().Test(AF, A1, A2);
}

std::unique_ptr<TTextObject> TFieldKind::Create(TDCFile* AF, int32_t AA) const
{
    return CreateField(AF, AA);
}

bool TFieldKind::InsertFromDialog(TDCFile& AF, int32_t A1, int32_t A2) const
{
    // Without a selection the mark is -1: the field goes to the caret.
    if (A2 < 0)
        A2 = A1;
    if (A1 > A2)
        std::swap(A1, A2);
    if (A1 <= 0 || InsideArea(AF, A1) || (A2 >= 1 && InsideArea(AF, A2))) {
        BeepWarning();
        return false;
    }
    std::unique_ptr<TTextField> field = CreateField(&AF, -1);
    QString content;
    const bool range = A2 > A1;
    // A2 is exclusive: for 10 and 15 the dialog starts with characters 10 to 14, and the insertion
    // below replaces those between 9 and 15.
    if (range)
        content = AF.GetPlainWideString(A1, A2 - 1, 0);
    if (!field || !field->Dialog(&content))
        return false;
    const QByteArray text = OpeningTag() + field->GetParam() + '\\' + content.toUtf8() + ClosingTag();
    AF.ExpAndInsString(A1 - 1, range ? A2 : A1, text, 2, true);
    // The field was made without a position, and Update does nothing until it has one.
    field->Place(A1);
    if (field->UpdateWithReferences())
        SetUpdateTextRef(AF);
    field->Update(nullptr, true);
    if (AF.Datei())
        AF.Datei()->SetUndo(ObjectMenuCommands::UndoHyperlink, false);
    return true;
}

namespace FieldRegistry {

const std::vector<const TFieldKind*>& Kinds()
{
    return Table();
}

const TFieldKind* KindOf(int32_t TypeID)
{
    for (const TFieldKind* kind : Table())
        if (kind->TypeID() == TypeID)
            return kind;
    return nullptr;
}

std::unique_ptr<TTextField> FromTEI(TDCFile* AF, const QByteArray& Name)
{
    for (const TFieldKind* kind : Table())
        if (std::unique_ptr<TTextField> field = kind->FromTEI(AF, Name))
            return field;
    return nullptr;
}

void Replace(int32_t TypeID, const TFieldKind* Kind)
{
    const std::vector<const TFieldKind*> builtIn = MinimalFieldKinds::All();
    // The slot is looked up by the built-in type id, so a slot already replaced is found again and
    // registry order holds. The table does not own Kind, which must live as long as it is
    // registered.
    for (size_t i = 0; i < builtIn.size(); ++i)
        if (builtIn[i]->TypeID() == TypeID)
            Table()[i] = Kind ? Kind : builtIn[i];
}

}  // namespace FieldRegistry
