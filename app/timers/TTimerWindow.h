#pragma once

// The main window as its timers see it: the status-bar lamps and the
// recording mark they set, the dialogs they give way to and the power
// state they keep. The main window implements it; tests record it.
class TTimerWindow {
public:
    virtual ~TTimerWindow() = default;
    // Lit lamps are enabled labels, dark ones disabled.
    virtual void SetLockLamps(bool capsLock, bool numLock) = 0;
    // The mark shows while a macro is recorded; the timer blinks its outline.
    virtual bool RecordMarkVisible() const = 0;
    virtual void SetRecordMarkSolid(bool solid) = 0;
    // A modal form or one of the main window's common dialogs is open.
    virtual bool ModalFormShown() const = 0;
    virtual void SetOnACPower(bool onMains) = 0;
};
