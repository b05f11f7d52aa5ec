/*
 * Moves numbers between dialog controls and variables and checks them when a dialog closes.
 * Reading takes the text from the control and hands it to a locale-aware parser; CheckFloatEdit
 * adds the range test and, on failure, the warning.
 */
#include "dialogs/inputs/NumberEdits.h"

#include "core/numbers/LocaleNumbers.h"
#include "core/numbers/NumberParsing.h"
#include "editor/popups/MessageBoxes.h"
#include "platform/TAppContext.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace {

constexpr int32_t ImpossibleNumberText = 541;
constexpr int32_t InputErrorCaption = 540;

// qobject_cast returns null for a null pointer too, so a missing control reads as empty text.
QString ControlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return QString();
}

// The lower bound is compared on whole multiples of 1e-8, so a bound
// computed as 0.1 + 0.2 still admits a typed 0.3.
bool BelowMin(double value, double minValue)
{
    // Truncation goes towards zero, so with a minimum of 0 a value of -0.000000005 becomes -0.5
    // and then 0, and passes.
    return std::trunc(value * 1e8) < std::trunc(minValue * 1e8);
}

void RefuseNumber(QWidget* owner, QWidget* control)
{
    // A hidden or disabled control cannot be corrected by the user, so the focus then stays where
    // it is.
    if (control != nullptr && control->isVisible() && control->isEnabled())
        control->setFocus();
    TAppContext::Current().UI().Beep();
    ResMessageBoxWnd(owner, ImpossibleNumberText, InputErrorCaption, MsgBox::IconWarning);
}

}  // namespace

bool EditToFloat(const QWidget* control, double& value)
{
    return LocaleTextToFloat(ControlText(control), value);
}

bool EditToHundredths(const QLineEdit* edit, int32_t& value, int32_t defaultValue)
{
    return LocaleTextToHundredths(ControlText(edit), value, defaultValue);
}

void HundredthsToEdit(QLineEdit* edit, int32_t value)
{
    edit->setText(HundredthsToLocaleText(value));
}

void FloatToEdit(QLineEdit* edit, int32_t digits, double value)
{
    edit->setText(FloatToFixed(digits, value));
}

bool CheckFloatEdit(QWidget* owner, QWidget* control, double& value, double minValue, double maxValue,
                    double defaultValue)
{
    // This holds only for an empty box: EditToFloat overwrites it, so after a refusal value is the
    // number out of range, or 0 if there was none.
    value = defaultValue;
    if (ControlText(control).isEmpty())
        return true;
    if (EditToFloat(control, value) && value <= maxValue && !BelowMin(value, minValue))
        return true;
    RefuseNumber(owner, control);
    return false;
}
