#pragma once

#include "dialogs/section/SectionPageNr.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TAbschnitt;
class TDateiFormat;
class TDCFile;
class TZKSpinEdit;

// "Section": where a section starts, what its first page prints, how its
// pages are numbered and its columns. Edits a section that may be partly
// undefined: an empty box, no selection or an indeterminate box leaves its
// field. Only OK writes the section, after the column numbers are checked.
// The format (may be none) is asked for a newer file version where a
// numbering needs one.
class TAbschnittDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr uint32_t NewPageNrVersion = 100100;

    TAbschnittDlg(QWidget* AOwner, TAbschnitt& AAbschnitt, TDateiFormat* AFormat, bool AIsFirstSection,
                  TDCFile* APart);

    void OKBtnClick();
    void RGBeginWithClick();
    void SESpaltenChange();
    // The column width follows the count, bounding width and gutter.
    void EZwischenraumChange();
    void EBeginWithChange();
    void EContinuePlusChange();
    void BContinuePlusClick();
    void BLeftPageM1Click();
    void CBPageNumberClick();

    SectionPageNr::TKind PageNrKind() const;

    QGroupBox* GBStart = nullptr;
    QButtonGroup* RGBeginWith = nullptr;  // ids 0..4: same column, same page, next, odd, even page
    QGroupBox* GBPrint = nullptr;
    QComboBox* CBHeader = nullptr;
    QComboBox* CBFooter = nullptr;
    QComboBox* CBPrintPageNr = nullptr;
    QGroupBox* GBPageNumber = nullptr;
    QButtonGroup* RGPageNr = nullptr;  // ids: SectionPageNr::TKind
    QLineEdit* EBeginWith = nullptr;
    QLineEdit* EContinuePlus = nullptr;
    QComboBox* CBPageNumber = nullptr;  // item data: the numbering style code
    QLabel* LNr = nullptr;
    QButtonGroup* RGStep = nullptr;  // ids 0, 1: steps 1, 2
    TZKSpinEdit* SESpalten = nullptr;
    QLineEdit* EFromMargin = nullptr;
    QLineEdit* EBoundingWidth = nullptr;
    QLineEdit* EZwischenraum = nullptr;
    QLineEdit* EColumnWidth = nullptr;
    QCheckBox* BMirror = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeStartBox();
    QWidget* MakePrintBox();
    QWidget* MakePageNumberBox();
    QWidget* MakeColumnsBox();
    QRadioButton* PageNrButton(SectionPageNr::TKind kind) const;
    void TakeColumnsFromPart(TDCFile& part);
    void DisableForFootnoteParts(TDCFile* part);
    void Fill();
    void FillPageNumber();
    void FillColumns();
    void ShowSample();
    bool RequestNewPageNr();
    bool CheckInputs();
    void Write();
    void WritePageNumber();
    void WriteColumns();

    TAbschnitt& Abschnitt;
    TDateiFormat* Frm;
    bool IsFirstSection;
    bool FGroupsLocked = false;  // start, print and page number stay disabled
};
