#pragma once

#include <Qt>

class QToolButton;
class TMainForm;

// The full-size button "TBMaximize" of the tool bar and the View menu's
// "F&ull size" (F11): while the button is down the main window covers the
// screen without frame and status bar. Shift and Ctrl held while clicking
// either also start the star field on the MDI client window.

// Puts the button into the tool bar, before the TEI tag button; wires it
// and the menu item.
void AddFullSizeButton(TMainForm& form);
QToolButton* FullSizeButton(TMainForm& form);

// The button's click: it is down (or up) now. modifiers are the keys held
// while clicking; the start-up passes none, so restoring full size never
// starts the star field.
void ClickFullSize(TMainForm& form, bool down, Qt::KeyboardModifiers modifiers);
