#pragma once

#include "editor/paragraphnumbers/TParagraphNumbersDialog.h"

#include <QPointer>

class TParagraphNrsDlg;

// The program's paragraph-numbering dialog: made on first use, owned by
// the main window, and shown again on every later use, so that what the
// user set stays for the run.
class TWindowedParagraphNumbersDialog : public TParagraphNumbersDialog {
public:
    bool Execute(TDChild& W) override;

private:
    QPointer<TParagraphNrsDlg> FDlg;  // owned by the main window
};
