#pragma once

#include <QDialog>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Repair References": asks for the number of words by which the
// references after the caret move (negative: backwards). The caller's
// variable is 0 from the start and takes the number only on OK, so that
// closing the dialog shifts nothing.
class TRepairDlg : public QDialog {
    Q_OBJECT
public:
    TRepairDlg(QWidget* AOwner, int32_t& AWords);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QSpinBox* SEWords = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void BOKClick();

    int32_t* W;  // the caller's variable
};

// "Shift Reference": the same question for one reference.
class TReferenceShiftDlg : public TRepairDlg {
    Q_OBJECT
public:
    TReferenceShiftDlg(QWidget* AOwner, int32_t& AWords);
};
