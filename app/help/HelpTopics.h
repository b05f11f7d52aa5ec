#pragma once

#include <cstdint>

class QWidget;
class TMainForm;

// The program's HTML help: the pages of the help folder (the folder of the
// start-up's help file, share/lectiora/help beside the program) opened in
// the desktop's browser through the shell seam. A form's help context is
// its property "HelpContext" (tool windows keep theirs in the field of the
// tool-window base); 0 means none.

// Shows the page of context; 0 or less, or a context the map does not
// know, shows the contents page (the help finder). False when the shell
// could not open the page.
bool ShowHelpContext(int32_t context);
// The contents page's section on using this help.
bool ShowHelpOnHelp();

// The help context of window itself; 0 when it has none.
int32_t HelpContextOf(const QWidget* window);
// The help context of the active form: a modal dialog or other top-level
// window when one is active; for the main window the active document
// window's, else the main window's own (1).
int32_t ActiveFormHelpContext(TMainForm& form);
