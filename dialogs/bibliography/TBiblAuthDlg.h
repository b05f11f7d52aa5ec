#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Bibliography Authorisation": the address where the user grants an
// online library access, and the verification code the user brings back.
// OK writes the code into the caller's variable.
class TBiblAuthDlg : public QDialog {
public:
    TBiblAuthDlg(QWidget* Owner, QString& Code, const QString& Address);

    void OpenURL();

    QPlainTextEdit* EURL = nullptr;
    QPushButton* BOpenURL = nullptr;
    QLineEdit* ECode = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString& FCode;  // the caller's; written on OK
    QString FAddress;
};
