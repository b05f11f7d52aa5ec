#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// "Show " followed by a part kind: which notes or apparatus part to show.
// OK takes the number typed when it is an integer and closes with OK
// either way; what the number means is the caller's to judge.
class TAppNotNrDlg : public QDialog {
    Q_OBJECT
public:
    // What: the string id of the part kind (2 notes, 3 apparatus).
    TAppNotNrDlg(QWidget* AOwner, int32_t What, int16_t& AResult);

    void OKBtnClick();

    QLabel* Prompt = nullptr;
    QLineEdit* Number = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    int16_t& FResult;
};
