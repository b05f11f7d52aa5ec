#pragma once

#include <cstdint>

class QLineEdit;

// Lengths of the document format (tenths of a millimetre) in the format
// dialogs' boxes, shown in centimetres with two decimals in the user's
// number format.

// An unset length (0x80000001) leaves the box empty.
void LengthToEdit(QLineEdit* edit, int32_t length);
// Only a box holding a number changes the length: centimetres × 100, a half
// rounded to the even neighbour. An empty or unreadable box keeps it.
void EditToLength(const QLineEdit* edit, int32_t& length);
