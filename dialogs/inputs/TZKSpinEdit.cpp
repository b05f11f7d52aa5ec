/*
 * Edits a whole number as text in the spin box's own line edit. That text is the only record of
 * the value, so an empty box stays distinct from 0; the range is applied when the value is read,
 * set or stepped.
 */
#include "dialogs/inputs/TZKSpinEdit.h"

#include <QLineEdit>
#include <algorithm>

TZKSpinEdit::TZKSpinEdit(QWidget* parent, int32_t minValue, int32_t maxValue, int32_t step, int32_t defaultValue)
    : QAbstractSpinBox(parent), FMin(minValue), FMax(maxValue), FStep(step), FDefault(defaultValue)
{
}

bool TZKSpinEdit::IsEmpty() const
{
    return text().trimmed().isEmpty();
}

bool TZKSpinEdit::Value(int32_t& value) const
{
    bool ok = false;
    const int number = text().trimmed().toInt(&ok);
    value = ok ? std::clamp(int32_t(number), FMin, FMax) : 0;
    return ok;
}

void TZKSpinEdit::SetValue(int32_t value)
{
    lineEdit()->setText(QString::number(std::clamp(value, FMin, FMax)));
}

void TZKSpinEdit::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

void TZKSpinEdit::Clear()
{
    lineEdit()->clear();
}

void TZKSpinEdit::stepBy(int steps)
{
    int32_t value = 0;
    // The sum is formed in 64 bits so that a large step cannot overflow before it is clamped; from
    // 998 with a step of 5 and a maximum of 999 it gives 999.
    if (Value(value))
        value = std::clamp(int64_t(value) + int64_t(steps) * FStep, int64_t(FMin), int64_t(FMax));
    else
        value = FDefault;
    SetValue(value);
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TZKSpinEdit::stepEnabled() const
{
    // Both arrows stay active at the limits as well; the clamp in stepBy then leaves the value as
    // it is.
    return StepUpEnabled | StepDownEnabled;
}

// Empty, a lone sign or a whole number; anything else is refused as typed.
QValidator::State TZKSpinEdit::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return QValidator::Acceptable;
    if (t == u"-")
        return QValidator::Intermediate;
    bool ok = false;
    t.toInt(&ok);
    // The range is not tested here, so a number outside it can be typed and stays visible until it
    // is stepped or set anew.
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}
