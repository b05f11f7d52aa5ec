#pragma once

#include <cstdint>
#include <memory>

class TCounter;
class TDCFile;

// The "Numbering" dialog a counter opens. Until the program installs its
// own, none opens (every edit is cancelled); tests install scripted ones.
class TCounterDialog {
public:
    virtual ~TCounterDialog() = default;

    // Edits the counter's name, font template and levels; true on OK.
    virtual bool Execute(TCounter& Counter) { return false; }

    static TCounterDialog& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TCounterDialog> dialog);
};

// The window's numbering command: a counter with one level from the dialog
// in place of the selection A1..A2 (A2 < 0: at the caret A1), one undo
// step. Where the caret's area takes no field, a warning beep. True when a
// counter went in.
bool InsertCounter(TDCFile& F, int32_t A1, int32_t A2);
