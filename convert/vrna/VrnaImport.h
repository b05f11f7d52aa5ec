#pragma once

#include <QString>

class TQRXMainFile;

// Reads one numbered text of the VRNA project whose configuration file is
// configPath into the parts "Sigla", "Text" and "Apparatus1" of C. False
// when nothing was written: an unusable configuration, a cancelled choice,
// a missing text, an abort.
bool ImportVRNA(const QString& configPath, TQRXMainFile& C);
