#pragma once

class TMainForm;

// The main window's macro commands on the program's recorder: record and
// stop, play once, in a loop or n times, load, save, play from a file, the
// macro editor and the twelve quick-macro slots; their captions and states
// follow the recorder.
void WireMacroActions(TMainForm& form);
// The record item's caption and the play items follow the recorder.
void UpdateMacro(TMainForm& form);
