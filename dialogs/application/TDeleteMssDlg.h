#pragma once

#include "core/witnesses/TMs.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Delete Manuscripts": the witnesses whose every instance the document is
// to lose, typed as a list ("3 5a 12"). OK asks once more; only a confirmed
// OK writes the parsed list into the caller's and closes.
class TDeleteMssDlg : public QDialog {
    Q_OBJECT
public:
    TDeleteMssDlg(QWidget* AOwner, std::vector<TMs>& AMss);

    void accept() override;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* MMss = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    std::vector<TMs>& Mss;  // the caller's list
};
