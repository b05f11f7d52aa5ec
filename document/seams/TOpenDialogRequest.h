#pragma once

#include <QString>
#include <cstdint>

// What an open dialog is asked to show: the proposed file, the default
// extension (without the dot), the filter as "Name (*.x)|*.x|..." pairs,
// the 0-based filter index, the title, the help context and, for a save
// dialog, whether replacing an existing file is asked about first.
struct TOpenDialogRequest {
    QString FileName;
    QString DefaultExt;
    QString Filter;
    int32_t FilterIndex = 0;
    QString Title;
    int32_t HelpContext = 0;
    bool OverwritePrompt = true;
};
