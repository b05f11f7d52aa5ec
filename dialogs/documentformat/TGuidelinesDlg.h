#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDateiFormat;

// "Guidelines": where the trim marks or guide lines of the page lie, in
// centimetres. OK writes each box that holds a number into the format;
// the others keep their lengths. No range is checked.
class TGuidelinesDlg : public QDialog {
    Q_OBJECT
public:
    TGuidelinesDlg(QWidget* AOwner, TDateiFormat& AFrm);

    void OKBtnClick();

    QLineEdit* ETop = nullptr;
    QLineEdit* EHeight = nullptr;
    QLineEdit* EFromMargin = nullptr;
    QLineEdit* EWidth = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    TDateiFormat& Frm;
};

// Runs the dialog on the format; true on OK.
bool ExecuteGuidelinesDlg(QWidget* AOwner, TDateiFormat& AFrm);
