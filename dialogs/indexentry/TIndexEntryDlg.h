#pragma once

#include "dialogs/indexentry/TIndexEntries.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TDatei;
class TZKSpinEdit;

// "Create Index Entry": the text and index number of a new index entry,
// and whether it marks a range (offered only when the caller has one).
// All entries used in the document, and those of an entries file, are
// listed; the entries of the chosen index nearest to the typed text are
// offered under it. The list is kept for the next use (IndexEntryList);
// the range flag, the number and the entries file are kept in the
// settings section "IndexEntries".
class TIndexEntryDlg : public QDialog {
    Q_OBJECT
public:
    // ADatei may be none. AResText, AResNr and AResRange are in and out.
    TIndexEntryDlg(QWidget* AOwner, TDatei* ADatei, QString* AResText, int32_t* AResNr, bool* AResRange);

    const TIndexEntries& Entries() const { return FEntries; }
    // Adds the entries of a file and shows them.
    void AddEntriesFile(const QString& FileName);
    void RefreshCandidates();

    void accept() override;

    TZKSpinEdit* SEIndexNr = nullptr;
    QLineEdit* CBEntry = nullptr;         // the combo box's edit
    QListWidget* CBEntryList = nullptr;   // and its list of candidates
    QListWidget* LBAllEntries = nullptr;  // each item's number in Qt::UserRole
    QPushButton* BFromFile = nullptr;
    QPushButton* BClear = nullptr;
    QCheckBox* BRange = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Event handlers, as the controls call them.
    void BFromFileClick();
    void BClearClick();
    void LBAllEntriesClick(QListWidgetItem* Item);
    void CBEntryListClick(QListWidgetItem* Item);

private:
    void BuildControls();
    void LoadEntries();
    void ShowEntries();
    int32_t IndexNr() const;

    TIndexEntries FEntries;
    TDatei* D;  // not owned; may be null
    QString* ResText;
    int32_t* ResNr;
    bool* ResRange;
    bool FRangeOffered = false;
};

// OK result; D may be none.
bool ExecuteIndexEntryDlg(QWidget* Owner, TDatei* D, QString& Text, int32_t& Nr, bool& Range);
