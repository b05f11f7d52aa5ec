#pragma once

#include <QComboBox>
#include <functional>

// The size box of the tool bar: sizes in points, typed or chosen from the
// design list, handed on in tenths of a point (FontSizeInput). Enter sends
// what is typed and, like Escape, gives the focus back; Up and Down on a
// typed size first find its entry in the list.
class TFontSizeBox : public QComboBox {
public:
    explicit TFontSizeBox(QWidget* parent);

    // Shows a size as the format at the caret has it (empty: not set).
    void ShowSize(const QString& text);
    QChar DecimalPoint() const { return FDecimalPoint; }

    std::function<void(int32_t tenths)> OnSend;
    std::function<void()> OnFocusBack;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(int key);
    void Chosen(int index);
    bool EntrySelected() const;
    QChar FDecimalPoint;
};
