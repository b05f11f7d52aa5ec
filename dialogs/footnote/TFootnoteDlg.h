#pragma once

#include "dialogs/footnote/TFootnoteStyle.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQRXUnicodeEdit;
struct TFootnote;

// "Footnote Style": the mark of a footnote, either characters of the
// user's choice or automatic numbering with a style and a start number.
// The record is written only on OK.
class TFootnoteDlg : public QDialog {
    Q_OBJECT
public:
    TFootnoteDlg(QWidget* AOwner, TFootnote& AFootnote);

    void OKBtnClick();
    // The "Auto Number" group counts only while no mark is typed.
    void ECharacterChange();
    // Also the style list's choice: the sample follows.
    void ENummerChange();

    TQRXUnicodeEdit* ECharacter = nullptr;
    QGroupBox* GBAutoNumber = nullptr;
    QLineEdit* ENummer = nullptr;
    QComboBox* CBNrTyp = nullptr;
    QLabel* LNr = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void BuildControls();
    void ShowStyle(const TFootnoteStyle& Style);

    TFootnote& FN;
};
