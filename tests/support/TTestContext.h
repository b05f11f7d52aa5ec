#pragma once

#include "platform/TAppContext.h"
#include "support/Fakes.h"

#include <QTemporaryDir>

// A fresh application context with fakes wired in and a private temporary
// folder, removed with the context. Create one per test. While it lives,
// the XDG configuration folders point into the temporary folder, so the
// settings stores a test opens are its own and never the user's.
class TTestContext {
public:
    TTestContext();
    TAppContext& Context() { return FContext; }
    TFakeClock& Clock() { return *FClock; }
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

private:
    // Sets an environment variable and gives back its old state when it goes.
    class TEnvironmentOverride {
    public:
        TEnvironmentOverride(const char* name, const QByteArray& value);
        ~TEnvironmentOverride();
        TEnvironmentOverride(const TEnvironmentOverride&) = delete;
        TEnvironmentOverride& operator=(const TEnvironmentOverride&) = delete;

    private:
        const char* FName;
        bool FWasSet;
        QByteArray FOldValue;
    };

    QTemporaryDir FTemp;
    TEnvironmentOverride FUserConfig;     // XDG_CONFIG_HOME
    TEnvironmentOverride FMachineConfig;  // XDG_CONFIG_DIRS
    TAppContext FContext;
    TFakeClock* FClock;
    TRecordingInteraction* FUI;
    TRecordingShell* FShell;
};
