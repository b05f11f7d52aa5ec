/*
 * Turns a TEI element into the markup around a field's content; the caller gets both tags and
 * supplies the content between them.
 */
#include "editor/fields/TEditorTEIFieldReader.h"

#include "editor/fields/TFieldKind.h"
#include "editor/fields/TTextField.h"

bool TEditorTEIFieldReader::FieldMarkup(TDCFile& part, const QByteArray& Element, QByteArray& Opening,
                                         QByteArray& Closing)
{
    const std::unique_ptr<TTextField> field = FieldRegistry::FromTEI(&part, Element);
    if (!field)
        return false;
    Opening = field->Kind().OpeningTag() + field->GetParam() + '\\';
    Closing = field->Kind().ClosingTag();
    return true;
}
