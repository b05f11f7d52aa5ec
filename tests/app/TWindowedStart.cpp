/*
 * Runs the program's start steps for a test in a fixed order and, at the end, closes the
 * documents, frees the steps and only then puts the seams back.
 */
#include "tests/app/TWindowedStart.h"

#include "app/ProgramSeams.h"
#include "app/TProgramSteps.h"
#include "app/TQtClipboard.h"
#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "tests/app/AppTestSupport.h"

void RestoreProgramSeams()
{
    for (const TProgramSeam& seam : ProgramSeams())
        seam.Restore();
}

// The comma operator makes sure the application exists before the temp folder is asked for;
// FContext is declared first, so it is already built.
TWindowedStart::TWindowedStart(const QStringList& params)
    : FRuntimeFolder("XDG_RUNTIME_DIR", (EnsureApplication(), FContext.TempFolder().toLocal8Bit()))
{
    RestoreProgramSeams();
    InstallQtClipboard();
    FSteps = std::make_unique<TProgramSteps>(params, TStartKind::Normal);
    FSteps->InitGlobals();
    FSteps->SetHelpFile();
    FSteps->CreateMainForm();
    FSteps->CreateRelativeFontDialog();
}

TWindowedStart::~TWindowedStart()
{
    while (Dateien().Count() > 0)
        Dateien().Datei(0)->CloseWithoutSaving();
    FSteps.reset();
    RestoreProgramSeams();
}

TMainForm& TWindowedStart::Form() const
{
    return *FSteps->MainForm();
}
