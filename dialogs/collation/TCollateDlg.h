#pragma once

#include "witnesses/collation/TCollationChoices.h"
#include "witnesses/collation/TCollationQuestion.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCollationRun;
class TDatei;

// "Collate": the target apparatus, the witness by siglum or number, the
// options, and "Open & Collate...", which runs the collation while the
// dialog stays open and shows its progress. A close request (Esc, the
// close button) during a run stops the run after the comparison in
// progress; the dialog closes only once the run has returned.
class TCollateDlg : public QDialog, private TCollationProgress {
public:
    // parts: the critical apparatus parts (not empty).
    TCollateDlg(QWidget* Owner, TDatei& D, std::vector<TCollationTarget> parts);
    ~TCollateDlg() override;

    TCollationChoices Choices() const;
    void SetChoices(const TCollationChoices& c);
    // Runs a collation with the file given (the open dialog when empty).
    void Collate(const QString& fileName = QString());
    bool Running() const { return FRun != nullptr; }
    QString Status() const;
    // The confirmation used by runs; the confirmation dialog by default.
    void SetConfirm(TCollationConfirm confirm) { FConfirm = std::move(confirm); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetStatus(const QString& text) override;
    bool StopRequested() override;

    void SourceChanged();
    void CasingClicked();
    void DiacriticsClicked();
    void NormalisedClicked();
    void RegExClicked();
    bool ChooseRegExFile();
    void ShowRegExFile();

    TDatei& FD;
    std::vector<TCollationTarget> FParts;
    QString FRegExFile;
    TCollationRun* FRun = nullptr;  // not owned; the run in progress
    bool FStopRequested = false;
    bool FCloseAfterRun = false;
    TCollationConfirm FConfirm;

    QComboBox* CBApp;
    QRadioButton* RBSiglum;
    QRadioButton* RBNumber;
    QComboBox* CBSrc;
    QLineEdit* ESrc;
    QCheckBox* BRegEx;
    QPushButton* BRegExFile;
    QLabel* ERegExFile;
    QCheckBox* BSelectedOnly;
    QCheckBox* BNormalisedEntries;
    QCheckBox* BIgnoreCasing;
    QCheckBox* BIgnoreDiacritics;
    QCheckBox* BIgnoreWhitespace;
    QCheckBox* BConfirm;
    QPushButton* BCollate;
    QLabel* EStatus;
};
