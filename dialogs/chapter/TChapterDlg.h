#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct TChapter;

// "Chapter": how references cite the chapter and line, whether notes after
// a page break repeat the chapter, and how line numbers are numbered and
// where they start. The record is written only on OK.
class TChapterDlg : public QDialog {
    Q_OBJECT
public:
    TChapterDlg(QWidget* AOwner, TChapter& ACh);

    void OKBtnClick();
    void ELineNumberChange();
    void BLineNrContinueClick();
    void CBChapterLineClick();

    QComboBox* CBChapterLine = nullptr;
    QComboBox* CBPageInitial = nullptr;
    QComboBox* CBNrTyp = nullptr;
    QLineEdit* ELineNumber = nullptr;
    QCheckBox* BLineNrContinue = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void BuildControls();

    TChapter& Ch;
};
