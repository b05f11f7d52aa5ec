#pragma once

#include "platform/TAppContext.h"
#include "support/Fakes.h"
#include "support/TEnvironmentOverride.h"

#include <QTemporaryDir>

// A fresh application context with fakes wired in and a private temporary
// folder, removed with the context. Create one per test. While it lives,
// the XDG configuration and state folders point into the temporary folder,
// so the settings stores, AutoSave copies and instance marks a test (or a
// program it starts) makes are its own and never the user's.
class TTestContext {
public:
    TTestContext();
    TAppContext& Context() { return FContext; }
    TFakeClock& Clock() { return *FClock; }
    TFakeTimers& Timers() { return *FTimers; }
    TRecordingInteraction& UI() { return *FUI; }
    TRecordingShell& Shell() { return *FShell; }
    QString TempFolder() const { return FTemp.path(); }
    // Replaces the file seam, e.g. with a TFailingFileOps; returns it.
    template <class T>
    T& UseFiles(std::unique_ptr<T> files)
    {
        T& ref = *files;
        FContext.SetFiles(std::move(files));
        return ref;
    }

    // Installs a recording clipboard; returns it.
    TRecordingClipboard& UseClipboard()
    {
        auto clipboard = std::make_unique<TRecordingClipboard>();
        TRecordingClipboard& ref = *clipboard;
        FContext.SetClipboard(std::move(clipboard));
        return ref;
    }

private:
    QTemporaryDir FTemp;
    TEnvironmentOverride FUserConfig;     // XDG_CONFIG_HOME
    TEnvironmentOverride FMachineConfig;  // XDG_CONFIG_DIRS
    TEnvironmentOverride FUserState;      // XDG_STATE_HOME
    TAppContext FContext;
    TFakeClock* FClock;
    TFakeTimers* FTimers;
    TRecordingInteraction* FUI;
    TRecordingShell* FShell;
};
