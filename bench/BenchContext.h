#pragma once

#include "platform/TAppContext.h"

#include <QTemporaryDir>
#include <memory>

// A program context of its own for one benchmark run: settings and
// temporary files live in a fresh folder, so no run touches the user's.
struct TBenchContext {
    TBenchContext()
    {
        qputenv("XDG_CONFIG_HOME", Temp.path().toUtf8());
        qputenv("XDG_CONFIG_DIRS", Temp.path().toUtf8());
        Context = std::make_unique<TAppContext>();
        Context->SetTempFolder(Temp.path());
    }
    QTemporaryDir Temp;
    std::unique_ptr<TAppContext> Context;
};
