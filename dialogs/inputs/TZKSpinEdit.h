#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

// A spin edit for whole numbers that may be empty, for fields that may be
// "not set". Stepping from an empty box or one that holds no whole number
// starts at its default value; steps stay within the range.
class TZKSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    TZKSpinEdit(QWidget* parent, int32_t minValue, int32_t maxValue, int32_t step, int32_t defaultValue);

    bool IsEmpty() const;
    // The whole number the box holds, held to the range; false when it
    // holds none.
    bool Value(int32_t& value) const;
    void SetValue(int32_t value);
    void SetText(const QString& text);
    void Clear();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int32_t FMin, FMax, FStep, FDefault;
};
