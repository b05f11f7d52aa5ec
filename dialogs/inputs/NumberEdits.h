#pragma once

#include <cstdint>

class QLineEdit;
class QWidget;

// Numbers typed into dialog boxes, read and shown in the user's number
// format (core/numbers/LocaleNumbers.h). A control is a line edit or a
// combo box; any other widget holds no text here.

// True with value = the control's text as a number; false with value 0.
bool EditToFloat(const QWidget* control, double& value);
// True with value = the number times 100, a half rounded to the even
// neighbour; defaultValue and false when the text is no number.
bool EditToHundredths(const QLineEdit* edit, int32_t& value, int32_t defaultValue);
// value / 100 with exactly two decimals.
void HundredthsToEdit(QLineEdit* edit, int32_t value);
// value in fixed notation with digits decimals.
void FloatToEdit(QLineEdit* edit, int32_t digits, double value);
// The check of a box when its dialog closes with OK. An empty box passes with
// defaultValue; otherwise the text must be a number not above maxValue and,
// on whole multiples of 1e-8, not below minValue. A failure focuses the
// control, beeps and shows "Impossible Number." owned by owner; false then.
bool CheckFloatEdit(QWidget* owner, QWidget* control, double& value, double minValue, double maxValue,
                    double defaultValue);
