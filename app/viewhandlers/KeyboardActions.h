#pragma once

class TMainForm;

// The Keyboard menu and the status bar's panels: choosing a keyboard, the
// keyboard map, "Don't combine next keystroke", overwrite and extended
// selection from their keys and lamps. A click on the CAPS lamp does
// nothing: Linux gives no portable way to press Caps Lock for the user.
// Needs the status bar made.
void WireKeyboardActions(TMainForm& form);

// "Overwrite" (Ins): toggles overwrite mode and records command 40975 with
// -1 (on) or 0 (off) for the macro recorder without performing it.
void MenuOverwrite(TMainForm& form);
// Toggles extended selection and keeps command 41275 with -1 or 0 as the
// repeatable command, recorded while a macro is recorded.
void ExpandSelection(TMainForm& form);
