#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct TMakePDFSettings;

// The "Create PDF File" dialog: the print range (all, page numbers From to
// To, the selected pages), which pages of it ("Pages"), and "PDF Options",
// which asks for the file. One instance serves the run, so it shows what
// the last job chose.
class TMakePDFDlg : public QDialog {
public:
    explicit TMakePDFDlg(QWidget* AOwner);

    // Shows the dialog on S and leaves its range and pages there on either
    // button; true on OK.
    bool Execute(TMakePDFSettings& S, const std::function<void()>& ChooseFile);

    QRadioButton* BAll = nullptr;
    QRadioButton* BPages = nullptr;
    QRadioButton* BSelectedPages = nullptr;
    QLineEdit* EFrom = nullptr;
    QLineEdit* ETo = nullptr;
    QButtonGroup* RGPages = nullptr;
    QPushButton* BOptions = nullptr;
    QPushButton* OKBtn = nullptr;

private:
    QWidget* MakeRangeGroup();
    QWidget* MakePagesGroup();
    void EFromChange(const QString& Text);
    void BPagesClick();
    void Load(const TMakePDFSettings& S);
    void Store(TMakePDFSettings& S) const;

    std::function<void()> FChooseFile;  // while shown
};
