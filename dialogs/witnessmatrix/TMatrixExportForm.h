#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class TDatei;
class TQRXIniFile;

// What both witness-matrix export dialogs share: the witnesses typed in the
// memo plus those of the selected sigla (all selected at first), and the
// least and most readings a place of variation must have. The choice is
// worked out once, from the controls as they are at the first request of
// HMss or nMss. Settings are read at creation and written on OK only.
class TMatrixExportForm : public QDialog {
    Q_OBJECT
public:
    const std::vector<TBlockMs>& HMss();
    int32_t nMss();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* EMss = nullptr;
    QListWidget* LBSigla = nullptr;
    QSpinBox* SEMaxStates = nullptr;
    QSpinBox* SEMinStates = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    // section: the settings section of the dialog; minStates: the design
    // value of "Minimum states".
    TMatrixExportForm(QWidget* AOwner, TDatei& AD, const QString& section, int32_t minStates);

    // Where a dialog puts its own options, between the spin edits and the buttons.
    QVBoxLayout* Options() const { return FOptions; }
    const QString& Section() const { return FSection; }
    // A radio group: a box of buttons in the given number of columns, the
    // item index kept by group; an index outside the items checks none.
    QGroupBox* RadioGroup(const char* name, const QString& caption, const QStringList& items, int32_t columns,
                          QButtonGroup*& group, int32_t index);
    // The dialog's own settings, written before it closes with OK.
    virtual void WriteOptions(TQRXIniFile& ini) = 0;

private:
    void OKButtonClick();
    void FillSigla();
    std::vector<int32_t> SelectedSigla() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDatei& D;
    QString FSection;
    std::vector<TBlockMs> FHMss;
    int32_t FnMss = -1;  // -1 until the choice is worked out
    QVBoxLayout* FOptions = nullptr;
};
