#pragma once

#include <QComboBox>
#include <cstdint>

// A drop-down list of underline kinds, drawn as sample lines: the items up
// to LastTextIndex are texts, each later one kind index - LastTextIndex - 1.
class TUnderlineCombo : public QComboBox {
    Q_OBJECT
public:
    TUnderlineCombo(QWidget* parent, int32_t lastTextIndex);
    int32_t LastTextIndex() const { return FLastTextIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t FLastTextIndex;
};
