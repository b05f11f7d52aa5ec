#pragma once

#include "core/witnesses/TMs.h"
#include "document/seams/TExportMssChoice.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDatei;
class TDateiFormat;
class TDChildBas;

// The dialogs the document commands run: the document format, the sigla,
// deleting witnesses, the part number and the plain-text export. The
// program without windows uses this headless base, which cancels every
// dialog. Held by the application context.
class TDocumentDialogs {
public:
    virtual ~TDocumentDialogs() = default;

    // The document-format dialog over Format and the description; true on OK.
    virtual bool ExecuteFormatDlg(TDChildBas* AWnd, TDateiFormat& Format, QString& Beschreibung) { return false; }
    // The sigla dialog; below 0 on Cancel.
    virtual int32_t ExecuteSiglaEditDlg(TDateiFormat& Format, bool Modal) { return -1; }
    // "Delete Manuscripts": true on OK with the witnesses chosen in Mss.
    virtual bool ExecuteDeleteMssDlg(TDatei& D, std::vector<TMs>& Mss) { return false; }
    // The number of a notes (Kind 2) or apparatus part (Kind 3) out of
    // Count; 0 on Cancel.
    virtual int32_t ExecuteAppNotNrDlg(int32_t Count, int32_t Kind) { return 0; }
    // "Export Plain Text" on the document's main text, modally.
    virtual void ExportPlainTextDlg(TDatei& D) {}
    // "Export Manuscript(s)": true on OK, with the chosen witnesses in
    // order, each with its file and file type.
    virtual bool ExecuteExportMssDlg(TDatei& D, std::vector<TExportMssChoice>& Choices) { return false; }
};

// The context's dialogs: the headless ones until a window system sets others.
TDocumentDialogs& DocumentDialogs();
void SetDocumentDialogs(std::unique_ptr<TDocumentDialogs> dialogs);
