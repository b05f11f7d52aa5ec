#pragma once

class QWidget;

// The general routines that act on widgets; their counters and the rest
// live in core/GeneralProcs.h.

// Every check box among the control's children, nested ones too, may show
// the third (undefined) state: with onlyIndeterminate only those now in it
// (the others lose the permission), else all. True when any box may.
bool SetCheckBoxesAllowGrayed(QWidget* control, bool onlyIndeterminate);

// BeginBusy, and the control shows the hourglass until the matching
// EndBusyWindow gives it back its own cursor. Calls must nest.
void BeginBusyWindow(QWidget* control);
void EndBusyWindow(QWidget* control);

// The short click that confirms a switch going off, through the beep of
// the user-interaction seam (silent where the system has no sound).
void PlayClickOff();
