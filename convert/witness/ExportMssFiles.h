#pragma once

#include "core/witnesses/TBlockMs.h"
#include "document/seams/TExportMssChoice.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TDatei;
class TDateiFormat;
struct TOpenDialogRequest;

// What the "Export Manuscript(s)" dialog decides: which witnesses, and a
// file with its type for each.

// The dialog's choices kept in the settings section "ExportMss".
struct TExportMssSettings {
    bool AutoFilenames = true;
    bool NoOverwritePrompt = true;
    int32_t FileType = 0;  // the save dialog's filter index, 0-based

    static TExportMssSettings Load();
    void Save() const;
};

// The save dialog's filter; its entries 1 to 4 (filter index + 1) are the
// file types of TExportMssChoice.
extern const QString ExportMssFilter;

// The witnesses typed in the memo (read as ANSI text, duplicates dropped),
// then those of every selected siglum (0-based indexes) not yet present.
std::vector<TBlockMs> ChosenExportWitnesses(const QString& memo, const TDateiFormat& format,
                                            const std::vector<int32_t>& selectedSigla);

// The document's file name without folder and extension + "_" + siglum.
QString ExportMssDefaultName(const QString& documentPath, const QString& siglum);

// The first free name folder/base + ext, then base(2), base(3) ...: a
// name is taken when it equals one in taken ignoring letter case, or when
// something of that name exists that an export may not replace (a folder,
// a taken file: IsTakenTarget). suffix starts with ".".
QString AutomaticExportMssName(const QString& folder, const QString& base, const QString& suffix,
                               const QStringList& taken);

// A save dialog for R that asks before replacing a file only with
// OverwritePrompt; the file chosen (R.FilterIndex set), empty on Cancel.
using TExportMssSaveDialog = std::function<QString(TOpenDialogRequest& R, bool OverwritePrompt)>;

// The OK step: a file for each chosen witness, by the save dialog (whose
// Cancel drops that witness only) or, from the second on with automatic
// names, beside the first one's. Writes the settings back. Without Ask,
// the shell's save dialog, which always asks before replacing.
std::vector<TExportMssChoice> ChooseExportMssFiles(TDatei& D, const std::vector<TBlockMs>& Mss,
                                                   TExportMssSettings& settings,
                                                   const TExportMssSaveDialog& Ask = {});
