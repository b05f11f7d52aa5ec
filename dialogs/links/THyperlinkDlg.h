#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class THyperLink;

// Edits a hyperlink's address, quick info and, when the caller passes its
// text, the link text. OK with an invalid address keeps the dialog open.
class THyperlinkDlg : public QDialog {
    Q_OBJECT
public:
    THyperlinkDlg(QWidget* AOwner, THyperLink& AHyperLink, QString* AContent, bool* ARes);

    void OKBtnClick();

    QTabWidget* PCTo;
    QWidget* TSURL;
    QWidget* TSEmail;
    QLineEdit* EURL;
    QLineEdit* EEMail;
    QWidget* PContent;
    QLineEdit* EText;
    QCheckBox* BVisible;
    QLineEdit* EDescription;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    bool Valid() const;

    THyperLink& HL;
    QString* Content;
    bool* Res;
};
