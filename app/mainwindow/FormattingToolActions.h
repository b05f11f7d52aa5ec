#pragma once

class TMainForm;

// The Tools menu's formatting aids: "Quick formatting..." opens the
// formatting tool window, "Used formats" the used-formats window of the
// active document. Both are tool windows of the main window.
void WireFormattingToolActions(TMainForm& form);
