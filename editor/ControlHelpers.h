#pragma once

#include <QColor>
#include <QStringList>
#include <cstdint>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QRect;
class QTableWidget;
class QWidget;

// Small routines the dialogs of every subsystem use on their controls.

// Every child control, through nested containers, takes the container's
// own enabled state.
void PropagateEnabled(QWidget* container);
// Disabled edits, list boxes and combo boxes among the children (nested
// too) get the colour as their background; enabled ones are left alone.
void ColorDisabledControls(QWidget* container, const QColor& color);
// The container's state, then PropagateEnabled, then ColorDisabledControls.
void EnableControl(QWidget* container, bool enabled, const QColor& color);
// Every item, through submenus, is visible exactly when it is enabled.
void HideDisabledMenuItems(QMenu* menu);
// Pops the control's context menu up below it, when it has one.
void PopupMenuBelow(QWidget* control);
// The menu bar's menu whose access key (the letter after "&" in its
// title, any case) is key opens, as F10 and that key open it from the
// keyboard; nothing happens when no shown and enabled menu has the key.
void SendMenuKey(QMenuBar* bar, QChar key);
// The group box and each control directly in it take the state; a
// control disabled on its own is enabled again with the box. A missing box
// is ignored.
void EnableGroupBox(QGroupBox* box, bool enabled);

// The number of the first checked radio button among the box's direct
// children (other controls are not counted), from 0; -1 when none is.
int32_t CheckedRadioIndex(const QGroupBox* box);
// The edit's whole text as an integer; false and 0 when it is none.
bool TryEditToInt(const QLineEdit* edit, int32_t& value);

// Check lists: list widgets whose items carry check states.
bool AnyChecked(const QListWidget* list);
void SetAllChecked(QListWidget* list, bool checked);

// Moves a row, cells and row header, from one index to another.
void GridMoveRow(QTableWidget* grid, int32_t fromRow, int32_t toRow);
void GridDeleteRow(QTableWidget* grid, int32_t row);

// The custom colours of the colour dialog as the settings keep them:
// "ColorA=FFFFFF" ... one line per colour, the value hexadecimal in the
// BGR order of the colour values. GetCustomColor reads the colour of index
// n (key "Color" + the letter 65 + n): -1 when the value holds anything but
// hexadecimal digits, 0 when it is empty or missing.
int32_t GetCustomColor(const QStringList& customColors, int32_t n);
// Stores the colour under the same key as six hexadecimal digits.
void SetCustomColor(QStringList& customColors, int32_t n, int32_t color);
// The colour dialog's own custom colours, from and into such a list.
void ApplyCustomColors(const QStringList& customColors);
void CollectCustomColors(QStringList& customColors);

// Fills the rectangle with the painter's brush: the first step of every
// owner-drawn item.
void CanvasFillRect(QPainter& canvas, const QRect& rect);
// Raises the window and asks for the focus; window managers may refuse the
// focus, which is theirs to decide.
void ForceForegroundWindow(QWidget* window);
