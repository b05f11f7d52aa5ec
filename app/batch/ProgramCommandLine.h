#pragma once

#include "app/batch/TCommandLine.h"

class TMainForm;

// The command line as the program's main window runs it at its first
// show. While a switch runs, the batch interaction answers every question
// and an error it hears of fails the run; the windowed interaction comes
// back when the program stays open.
TCommandLineOutcome ProcessProgramCommandLine(TMainForm& form, const QStringList& params);
