#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// Asks the user for a macro file; an empty name when cancelled. Tests put a
// fake in place of Qt's dialogs.
class TMacroFileDialogs {
public:
    virtual ~TMacroFileDialogs() = default;
    virtual QString OpenMacroFile(const QString& folder) = 0;
    virtual QString SaveMacroFile(const QString& folder) = 0;
};

class TQtMacroFileDialogs : public TMacroFileDialogs {
public:
    QString OpenMacroFile(const QString& folder) override;
    QString SaveMacroFile(const QString& folder) override;
};

// The macro recorder's program-wide state, one per application context.
// MacroPlaying, which the document layer reads, is MacroPlaying() of
// document/text/store/TUndo.h.
struct TMacroState {
    bool MacroExecuting = false;   // a recorded message is being performed: nothing is recorded
    bool MacroStop = false;        // a search failed while performing: the innermost repetition ends
    uint16_t MacroShiftState = 0;  // Shift 1, Alt 2, Ctrl 4
    QString MacroFolder;           // of the last macro file chosen in a dialog
    std::unique_ptr<TMacroFileDialogs> FileDialogs;  // Qt's unless set
    // The main window brings its macro commands in line with the recorder.
    std::function<void()> UpdateMacro;
};

TMacroState& MacroState();
TMacroFileDialogs& MacroFileDialogs();
// Tells the main window that the recorder changed; nothing without one.
void UpdateMacroCommands();
// Unless a recorded message is being performed, the modifiers of the key
// being recorded (bit 1 Shift, bit 2 Alt, bit 4 Ctrl).
void StoreShiftState(uint32_t shiftState);
