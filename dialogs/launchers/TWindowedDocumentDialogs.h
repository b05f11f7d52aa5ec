#pragma once

#include "document/seams/TDocumentDialogs.h"

// The document's dialogs in the running program: each goes through its
// launcher, owned by the active window.
class TWindowedDocumentDialogs : public TDocumentDialogs {
public:
    bool ExecuteFormatDlg(TDChildBas* AWnd, TDateiFormat& Format, QString& Beschreibung) override;
    int32_t ExecuteAppNotNrDlg(int32_t Count, int32_t Kind) override;
    int32_t ExecuteSiglaEditDlg(TDateiFormat& Format, bool Modal) override;
    bool ExecuteDeleteMssDlg(TDatei& D, std::vector<TMs>& Mss) override;
    void ExportPlainTextDlg(TDatei& D) override;
    bool ExecuteExportMssDlg(TDatei& D, std::vector<TExportMssChoice>& Choices) override;
};
