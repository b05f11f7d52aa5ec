#pragma once

#include "core/format/TSchrift.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class TUnderlineCombo;

// "Font": every field of a character format, the OpenType features and the
// stylistic set. Edits a working copy of the caller's record and writes it
// back only on OK. A field shown as not set (empty box, no list entry,
// indeterminate check) and left so comes back not set, except the attribute
// pairs the dialog does not show (bits 4-5 and 22 up), which it rebuilds as
// not set.
//
// AllowGrayed: 0 the user cannot make a box or feature indeterminate (those
// that open so stay until clicked); 1 only the boxes that open
// indeterminate may go back to it, every feature may; 2 every box and
// feature may. OpenType > 0 offers the features (where the shaping level
// has them), 0 shows where to enable them, below 0 neither.
class TSchriftDlg : public QDialog {
    Q_OBJECT
public:
    TSchriftDlg(QWidget* AOwner, TSchrift& ASchrift, int32_t AllowGrayed, int32_t OpenType);
    ~TSchriftDlg() override;

    // Reads back with messages; on success OK and the record written back.
    virtual void DoOK();
    // Reads the controls into the working copy; false when a number is
    // wrong (the first wrong box is reported once when ShowMessages).
    virtual bool ControlsToSchrift(bool ShowMessages);
    const TSchrift& Working() const { return Schrift; }

    // The colour chosen for the button "Color", starting from the given one;
    // false when cancelled. Tests replace it.
    std::function<bool(QWidget* owner, int32_t& color)> ChooseColor;

    QComboBox* CBFont = nullptr;
    QComboBox* CBSize = nullptr;
    QComboBox* CBPosition = nullptr;
    QComboBox* CBSpacing = nullptr;
    QComboBox* CBUnderlineOffset = nullptr;
    TUnderlineCombo* CBUnderline = nullptr;
    QComboBox* CBLang = nullptr;
    QPushButton* BColor = nullptr;
    std::array<QCheckBox*, 10> BAttributes{};  // in the order of FontFields::AttributeBoxes
    QGroupBox* GBOpenType = nullptr;
    QListWidget* CLBOpenType = nullptr;
    QSpinBox* SEOTStyle = nullptr;
    QLabel* LOpenType = nullptr;
    QLabel* PFontShow = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    QCheckBox* AttributeBox(uint32_t mask) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Reads a numeric box into field; hidden or disabled boxes pass untouched.
    bool ReadNumberBox(QComboBox* box, int32_t minValue, int32_t maxValue, int32_t& field);
    // The "Wrong Number" message for the first wrong box of a read-back.
    void ReportWrongNumber(QWidget* box);
    void UpdateSample();
    // Hides a field of the left column with its label.
    void HideRow(QWidget* field);

    TSchrift& ResSchr;  // written only on OK
    TSchrift Schrift;   // the working copy
    bool NoUpdate = true;
    bool FMsg = false;  // the current read-back may still show its one message
    QFormLayout* FForm = nullptr;      // the left column: font to colour
    QGroupBox* FAttributes = nullptr;  // the ten attribute boxes

private:
    void BuildControls();
    void FillLists();
    void ShowFields();
    void ApplyAllowGrayed(int32_t allowGrayed);
    void ShowOpenType(int32_t openType);
    void BColorClick();
    void ConnectChanges();
};
