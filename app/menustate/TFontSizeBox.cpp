/*
 * Runs an editable combo box whose text FontSizeInput turns into tenths of a point, with the
 * system's decimal point read once at construction. User input reaches OnSend by two paths: Enter
 * passes through eventFilter and Key with the typed text, a list choice through Chosen with the
 * entry's text. ShowSize is the way in from the program and sends nothing.
 */
#include "app/menustate/TFontSizeBox.h"

#include "app/menustate/FontSizeInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

TFontSizeBox::TFontSizeBox(QWidget* parent) : QComboBox(parent), FDecimalPoint(QLocale::system().decimalPoint().at(0))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    setMaxVisibleItems(16);
    addItems(FontSizeInput::DesignSizes(FDecimalPoint));
    setCurrentIndex(-1);
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, &TFontSizeBox::Chosen);
}

void TFontSizeBox::ShowSize(const QString& text)
{
    QSignalBlocker quiet(this);
    // The index is set before the text because setCurrentIndex rewrites the edit. A size missing
    // from the list gets index -1 and is still shown through setEditText.
    const int index = text.isEmpty() ? -1 : findText(text, Qt::MatchExactly);
    setCurrentIndex(index);
    setEditText(text);
}

// The box's keys are taken before the edit sees them, so that Enter is
// sent once, as typed, and never also as a list choice.
bool TFontSizeBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && Key(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QComboBox::eventFilter(watched, event);
}

bool TFontSizeBox::Key(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (OnSend)
            OnSend(FontSizeInput::FromEnter(currentText(), FDecimalPoint));
        [[fallthrough]];
    case Qt::Key_Escape:
        if (OnFocusBack)
            OnFocusBack();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // When the text already is the current entry, false lets the combo box step through the
        // list itself. Otherwise the key is used up here: it jumps to the entry found for the
        // typed size, or changes nothing when the index is negative.
        if (EntrySelected())
            return false;
        QStringList entries;
        for (int i = 0; i < count(); ++i)
            entries << itemText(i);
        const int32_t index = FontSizeInput::EntryForTyped(currentText(), entries, FDecimalPoint);
        if (index >= 0) {
            QSignalBlocker quiet(this);
            setCurrentIndex(index);
        }
        return true;
    }
    default:
        return false;
    }
}

bool TFontSizeBox::EntrySelected() const
{
    return currentIndex() >= 0 && itemText(currentIndex()) == currentText();
}

void TFontSizeBox::Chosen(int index)
{
    if (index < 0)
        return;
    const std::optional<int32_t> tenths = FontSizeInput::FromList(itemText(index), FDecimalPoint);
    if (tenths && OnSend)
        OnSend(*tenths);
}
