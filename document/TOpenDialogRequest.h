#pragma once

#include <QString>
#include <cstdint>

// What the main window's open dialog is asked with: the proposed file
// name, the default extension (no dot), the filter as "Name (*.x)|*.x|..."
// pairs, the 0-based filter index, the title (empty: the dialog's own)
// and the help context.
struct TOpenDialogRequest {
    QString FileName;
    QString DefaultExt;
    QString Filter;
    int32_t FilterIndex = 0;
    QString Title;
    int32_t HelpContext = 0;
};
