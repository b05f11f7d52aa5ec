#include "app/mainwindow/TGeneralTimer.h"

#include "core/TPreferences.h"
#include "document/TDateien.h"
#include "platform/TTimer.h"

TGeneralTimer::TGeneralTimer() : FTimer(NewTimer(IntervalMs, [this] { Tick(); }))
{
    FTimer->Start();
}

TGeneralTimer::~TGeneralTimer() = default;

// The lamps, the recording mark and the object check join this tick with
// the main window's messages; a failing step never stops the tick.
void TGeneralTimer::Tick()
{
    ++FTimerCount;
    try {
        AutoSaveStep();
    } catch (...) {
        // A failed pass is tried again a minute later; each document has
        // told the user about its own failure already.
    }
    FTimerIdle = true;
}

void TGeneralTimer::AutoSaveStep()
{
    if (FTimerCount < TicksPerAutoSave)
        return;
    FTimerCount = 0;
    if (Preferences().AutoRecover)
        Dateien().AutoSave();
}
