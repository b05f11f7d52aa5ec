#pragma once

#include <QString>
#include <QStringList>

// How the program was asked to start, from its parameters.
enum class TStartKind {
    Batch,         // "--check", "--resave", "--version": no window, no display
    Registration,  // "-RegServer" and the like: register or unregister, end
    Automation,    // "-Automation", "-Embedding": serve an automation client
    Switches,      // any other switch: a batch run of its own
    Normal,        // no parameters or file names: the main window
};

TStartKind ClassifyStart(const QStringList& params);

// File parameters made absolute against the folder the start was made in,
// before anything changes the current folder; switches stay as they are.
QStringList MakeParamsAbsolute(const QStringList& params, const QString& startFolder);

// The steps of a windowed run; the program's own implementation does the
// work, tests record the order.
class TStartSteps {
public:
    virtual ~TStartSteps() = default;
    // True when the files went to the running instance and this start ends.
    virtual bool PassParamsToRunningInstance() = 0;
    // The start-up window, under which InitGlobals runs.
    virtual void ShowLogoWithInitGlobals() = 0;
    virtual void InitGlobals() = 0;
    // True when an update was taken and this start ends.
    virtual bool CheckForUpdateAtStart() = 0;
    virtual void StoreParamsForRestart() = 0;
    virtual void SetHelpFile() = 0;
    virtual void CreateMainForm() = 0;
    virtual void CreateRelativeFontDialog() = 0;
    // Runs until the main window has closed; the exit code.
    virtual int RunMessageLoop() = 0;
    virtual void DeleteRestartParams() = 0;
    virtual void DoneGlobals() = 0;
};

// Runs a normal or automation start in its order; the exit code.
int RunStart(TStartSteps& steps, TStartKind kind);
