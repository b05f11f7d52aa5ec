#pragma once

#include <memory>

class TDChild;

// The paragraph-numbering dialog the main-text window opens. Until the
// program installs its own, none opens; tests install scripted ones.
class TParagraphNumbersDialog {
public:
    virtual ~TParagraphNumbersDialog() = default;

    // Shows the dialog on W's text; true when it closed with OK.
    virtual bool Execute(TDChild& W) { return false; }

    static TParagraphNumbersDialog& Current();
    // Null puts the default back.
    static void Install(std::unique_ptr<TParagraphNumbersDialog> dialog);
};

// The window's command: the dialog on W. After OK the document counts as
// changed, the window shows the new text and the document is brought up
// to date. True on OK.
bool OpenParagraphNumbers(TDChild& W);
