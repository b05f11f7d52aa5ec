#pragma once

#include "document/seams/TDateiShell.h"

// The document road's view of the part windows: opening the windows a
// document recorded as open (its main text at least), closing them all,
// and their titles. The main window extends it with its status line and
// dialogs.
class TEditorShell : public TDateiShell {
public:
    void OpenWindows(TDatei& D) override;
    void CloseWindows(TDatei& D) override;
    void SetTitles(TDatei& D) override;
    void BringToFront(TDatei& D) override;
    TDatei* ActiveDocument() override;
};
