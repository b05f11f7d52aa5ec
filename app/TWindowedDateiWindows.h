#pragma once

#include "document/seams/TDateiWindows.h"

// What a document's changes ask of the windows around it, in the windowed
// program: part windows made anew, the tool bar, the status line's click
// action, and closing the main window. The used-formats, road-map and
// facsimile windows do not exist yet and keep the headless answers.
class TWindowedDateiWindows : public TDateiWindows {
public:
    void ReOpenWindows(TDatei& D) override;
    void UpdateToolbar(TDatei& D) override;
    void ClearStatusClick() override;
    void CloseMainWindow() override;
};
