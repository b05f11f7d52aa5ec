#pragma once

#include <QString>
#include <cstdint>

class QLineEdit;
class QWidget;

// An edit box or (editable) combo box that has the focus inside a window
// takes the clipboard commands and typed text itself.

// The focused edit box of window, none when its focused control is no edit.
QLineEdit* FocusedEdit(QWidget* window);
// Cut 24320, copy 24321, paste 24322, undo 24325; false for other ids.
bool EditClipboardCommand(QLineEdit& edit, int32_t command);
// One key press per character, as typed characters arrive.
void TypeIntoEdit(QLineEdit& edit, const QString& text);
