#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class TQRXUnicodeEdit;

// "Goto Location": a chapter caption and a line number. The boxes show
// the values entered last in this run (no line before the first use), not
// the caller's; OK writes both to the caller and remembers them.
class TLocationDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t LocationHelp = 5043;

    TLocationDlg(QWidget* AOwner, QString& ACap, int32_t& AZeilenNr);

    // The line is -1 when its box holds no whole number.
    void accept() override;

    QLabel* LCap = nullptr;
    TQRXUnicodeEdit* ECap = nullptr;
    QLabel* LZeilenNr = nullptr;
    QLineEdit* EZeilenNr = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    QString& Cap;        // the caller's chapter text
    int32_t& ZeilenNr;   // the caller's line number
};
