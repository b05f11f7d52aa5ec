#pragma once

#include "print/pdf/TPdfDialogs.h"

#include <QPointer>

class TMakePDFDlg;

// The program's "Create PDF File" dialog, made on the first PDF job and
// kept for the run; the window it was made over owns it.
class TWindowedPdfDialogs : public TPdfDialogs {
public:
    bool ExecuteMakePDFDlg(TMakePDFSettings& Settings, const std::function<void()>& ChooseFile) override;

private:
    QPointer<TMakePDFDlg> FDlg;
};
