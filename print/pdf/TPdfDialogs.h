#pragma once

#include <functional>
#include <memory>

struct TMakePDFSettings;

// The "Create PDF File" dialog as the PDF output reaches it. Until the
// program installs its own, the dialog counts as cancelled; tests install
// scripted ones.
class TPdfDialogs {
public:
    virtual ~TPdfDialogs() = default;

    // Shows the dialog on Settings, which it keeps for the run; its "PDF
    // Options" button calls ChooseFile, which asks for the file. True on OK.
    virtual bool ExecuteMakePDFDlg(TMakePDFSettings& Settings, const std::function<void()>& ChooseFile)
    {
        return false;
    }

    static TPdfDialogs& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TPdfDialogs> dialogs);
};
