#pragma once

#include <QString>
#include <cstdint>

class TDCFile;

// The choices of a plain-text export: the encoding as the filter index of
// TextFileTypeFilter (1 UTF-8, 2 UTF-16, 3 UTF-16 big-endian, 4 ANSI in the
// legacy code page), hidden text, and a line end after every laid-out line.
struct TPlainTextOptions {
    int32_t FilterIndex = 1;
    bool WriteHidden = false;
    bool LineBreaks = false;
};

// Writes part F as plain text into FN. Lines come from the installed line
// layout, never the screen, so the line ends are those of the printed
// page; a line that ends at a hyphenation break or a soft hyphen gets "-".
// Raises ESilentAbort when FN cannot be created and EFileError when a
// write fails; opens nothing, so a batch run can call it.
void ExportPlainTextFile(TDCFile& F, const QString& FN, const TPlainTextOptions& options);

class TDatei;

// The export as the dialog's OK runs it: the save dialog for the target
// and encoding, the export of D's main text, a message when the file could
// not be written, and the result opened when the preferences ask for it.
// False when cancelled or failed.
bool AskAndExportPlainText(TDatei& D, bool WriteHidden, bool LineBreaks);
