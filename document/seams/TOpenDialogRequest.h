#pragma once

#include <QString>
#include <cstdint>

// What an open dialog is asked to show: the proposed file, the default
// extension (without the dot), the filter as "Name (*.x)|*.x|..." pairs,
// the 0-based filter index, the title and the help context.
struct TOpenDialogRequest {
    QString FileName;
    QString DefaultExt;
    QString Filter;
    int32_t FilterIndex = 0;
    QString Title;
    int32_t HelpContext = 0;
};
