/*
 * Finds the edit box that should take input in a window, and carries out clipboard commands or
 * typing on it directly.
 */
#include "app/mainwindow/FocusedEdit.h"

#include "editor/window/TDChildCommandTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

QLineEdit* FocusedEdit(QWidget* window)
{
    if (window == nullptr)
        return nullptr;
    // This is the window's own focus widget, which Qt remembers even while another window is
    // active.
    QWidget* focused = window->focusWidget();
    if (focused == nullptr)
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(focused))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(focused))
        return combo->lineEdit();  // none for a combo box that only lists
    return nullptr;
}

bool EditClipboardCommand(QLineEdit& edit, int32_t command)
{
    switch (command) {
    case TDChildCommands::Cut: edit.cut(); return true;
    case TDChildCommands::Copy: edit.copy(); return true;
    case TDChildCommands::Paste: edit.paste(); return true;
    case TDChildCommands::Undo: edit.undo(); return true;
    default: return false;
    }
}

// A surrogate pair travels as one key press: an edit box takes no half
// character.
void TypeIntoEdit(QLineEdit& edit, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For "a" followed by a surrogate pair, the first pass sends one unit and the second sends
        // two. A lone surrogate still goes out as one unit.
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, units));
        // sendEvent delivers before it returns, so the event can live on the stack.
        QCoreApplication::sendEvent(&edit, &press);
        i += units - 1;
    }
}
