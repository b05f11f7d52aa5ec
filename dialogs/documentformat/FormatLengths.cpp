/*
 * Moves lengths between edit boxes and integers through the hundredths helpers, with the not-set
 * value shown as an empty box.
 */
#include "dialogs/documentformat/FormatLengths.h"

#include "core/format/FormatAlgebra.h"
#include "dialogs/inputs/NumberEdits.h"

#include <QLineEdit>

void LengthToEdit(QLineEdit* edit, int32_t length)
{
    if (length == FormatAlgebra::NotSetInt)
        edit->clear();
    else
        HundredthsToEdit(edit, length);
}

void EditToLength(const QLineEdit* edit, int32_t& length)
{
    EditToHundredths(edit, length, length);
}
