#pragma once

#include "convert/witness/ExportMssFiles.h"
#include "core/witnesses/TBlockMs.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TDatei;

// "Export Manuscript(s)": the witnesses typed in the memo plus those of the
// selected sigla (all selected at first), and for each a file: asked for,
// or named automatically beside the first. Mss and nMss are worked out on
// first use and kept; the files are chosen on OK.
class TExportMssDlg : public QDialog {
    Q_OBJECT
public:
    TExportMssDlg(QWidget* AOwner, TDatei& AD);

    const std::vector<TBlockMs>& Mss();
    int32_t nMss() { return int32_t(Mss().size()); }
    // Witness I from 1; empty, or -1, outside 1..nMss.
    QString GetFileName(int32_t I) const;
    int32_t GetFileFilter(int32_t I) const;
    const std::vector<TExportMssChoice>& Choices() const { return FChoices; }

    QLabel* Label1 = nullptr;
    QPlainTextEdit* EMss = nullptr;
    QListWidget* LBSigla = nullptr;
    QCheckBox* BAutoFilenames = nullptr;
    QCheckBox* BNoOverwritePrompt = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void OKButtonClick();
    std::vector<int32_t> SelectedSigla() const;

    TDatei& D;
    std::vector<TBlockMs> FMss;
    bool FMssKnown = false;
    std::vector<TExportMssChoice> FChoices;
};

// True on OK with at least one witness and its file in Choices.
bool ExecuteExportMssDlg(QWidget* Owner, TDatei& D, std::vector<TExportMssChoice>& Choices);
