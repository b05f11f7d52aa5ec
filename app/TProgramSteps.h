#pragma once

#include "app/startup/SingleInstance.h"
#include "app/startup/StartUp.h"
#include "core/format/TSchrift.h"

#include <QStringList>
#include <memory>

class TAutomationServer;
class TInstanceServer;
class TMainForm;
class TSchriftDlgRelative;

// The program's own start: the channel to other starts, the start-up
// window, the main window and the message loop. Needs a QApplication.
class TProgramSteps : public TStartSteps {
public:
    // params: made absolute already.
    TProgramSteps(QStringList params, TStartKind kind);
    ~TProgramSteps() override;

    bool PassParamsToRunningInstance() override;
    void ShowLogoWithInitGlobals() override;
    void InitGlobals() override;
    bool CheckForUpdateAtStart() override;
    void StoreParamsForRestart() override;
    void SetHelpFile() override;
    void CreateMainForm() override;
    void CreateRelativeFontDialog() override;
    int RunMessageLoop() override;
    void DeleteRestartParams() override;
    void DoneGlobals() override;

    // The main window once CreateMainForm has made it.
    TMainForm* MainForm() const { return FMainForm.get(); }

private:
    void ClaimChannel();
    void StartAutomationServer();

    QStringList FParams;
    TStartKind FKind;
    bool FClaimed = false;
    TInstanceClaim FClaim;
    std::unique_ptr<TInstanceServer> FServer;
    std::unique_ptr<TMainForm> FMainForm;
    // Made at start and kept to the end, though no command shows it.
    TSchrift FRelativeFont;
    std::unique_ptr<TSchriftDlgRelative> FRelativeFontDialog;
    std::unique_ptr<TAutomationServer> FAutomation;  // serves while the main window exists
};
