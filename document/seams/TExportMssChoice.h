#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QString>
#include <cstdint>

// One witness chosen in the "Export Manuscript(s)" dialog: which witness,
// the file its text goes to and the file type picked for it there.
struct TExportMssChoice {
    // The file types of the dialog; any other value is an 8-bit text file.
    static constexpr int32_t Document = 1;
    static constexpr int32_t UnicodeText = 2;
    static constexpr int32_t TEI = 4;

    TBlockMs Ms;
    QString FileName;
    int32_t FileFilter = 0;
};
