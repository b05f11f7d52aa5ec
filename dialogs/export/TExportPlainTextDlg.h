#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class TDatei;

// "Export Plain Text": hidden text and layout line ends as the user picks
// them; OK asks for the file and encoding and writes the main text.
class TExportPlainTextDlg : public QDialog {
    Q_OBJECT
public:
    TExportPlainTextDlg(QWidget* AOwner, TDatei& AD);

    QCheckBox* BHidden = nullptr;
    QCheckBox* BLineBreaks = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void BOKClick();

    TDatei& D;
};

// Shows the dialog modally over D's main text.
void ExecuteExportPlainTextDlg(QWidget* Owner, TDatei& D);
