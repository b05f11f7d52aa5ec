#pragma once

#include "support/TEnvironmentOverride.h"
#include "support/TTestContext.h"

#include <QStringList>
#include <memory>

class TMainForm;
class TProgramSteps;

// The windowed program's set-up as main runs it, without the message loop:
// the clipboard, the program's steps with every seam they install, the
// globals, the help file and the main window, offscreen. Every listed seam
// starts at its default, so a seam the set-up misses shows as a default,
// and goes back to it when the start ends. The channel to other starts is
// made in the test's own folder. The files named open at the main window's
// first show, as those named on the command line.
class TWindowedStart {
public:
    explicit TWindowedStart(const QStringList& params = {});
    ~TWindowedStart();

    TTestContext& Context() { return FContext; }
    TMainForm& Form() const;

private:
    TTestContext FContext;
    TEnvironmentOverride FRuntimeFolder;
    std::unique_ptr<TProgramSteps> FSteps;
};

// Every seam of the list put back to its default.
void RestoreProgramSeams();
