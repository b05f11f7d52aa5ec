#pragma once

#include "core/format/TAbsatz.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZKSpinEdit;
struct TDropCap;

// "Paragraph": a paragraph format. Mode (Mrgs) 0 edits a whole TAbsatz with
// its margin parts, which follow the paragraph's changes on OK; 1 and 2 the
// inner or outer margin part alone and -1 one paragraph part without margin
// options, each held in part 0 of the record (the other parts are left).
// Edits a working copy; the caller's record is written only on OK, so
// Cancel also drops what the nested font, tab, margin and drop-capital
// dialogs changed. An empty edit, no list choice or an indeterminate box
// leaves its field as it was: a field not set stays not set, and an edit
// cleared by the user keeps the old value.
class TAbsatzDlg : public QDialog {
    Q_OBJECT
public:
    TAbsatzDlg(QWidget* AOwner, TAbsatz& AAbsatz, int32_t Mrgs, bool DelTabs, int32_t OpenType);
    ~TAbsatzDlg() override;

    void OKBtnClick();
    // Checks the numbers in the order of their dependencies; the first wrong
    // one is reported and focused.
    bool Validate();
    const TAbsatz& Working() const { return Absatz; }

    void BFontClick();
    void BTabsClick();
    void BIMrgClick() { MarginClick(1); }
    void BOMrgClick() { MarginClick(2); }
    void BDropCapClick();
    void EBoundingWidthEnter();
    void EBoundingWidthExit();

    // The nested dialogs; tests replace them.
    std::function<bool(QWidget*, TSchrift&, int32_t OpenType, int32_t AllowGrayed)> RunSchriftDlg;
    std::function<bool(QWidget*, TAbsatz&, bool DelTabs)> RunTabulatorDlg;
    std::function<bool(QWidget*, TAbsatz&, int32_t Mrgs, bool DelTabs, int32_t OpenType)> RunAbsatzDlg;
    std::function<bool(QWidget*, TDropCap&, int32_t AllowGrayed, int32_t OpenType)> RunDropCapDlg;

    QLineEdit* EFromMargin = nullptr;
    QLineEdit* EBoundingWidth = nullptr;
    QLineEdit* ELeft = nullptr;
    QLineEdit* ERight = nullptr;
    QLineEdit* EIndent = nullptr;
    QLineEdit* ELine = nullptr;
    QCheckBox* BExactly = nullptr;
    QLineEdit* EBefore = nullptr;
    QLineEdit* EAfter = nullptr;
    QComboBox* CBAlign = nullptr;
    QComboBox* CBHyph = nullptr;
    TZKSpinEdit* SEKashida = nullptr;
    QCheckBox* BGreekPoetry = nullptr;
    QPushButton* BFont = nullptr;
    QLabel* FontShow = nullptr;
    QPushButton* BTabs = nullptr;
    QPushButton* BDropCap = nullptr;
    QPushButton* BIMrg = nullptr;
    QPushButton* BOMrg = nullptr;
    QGroupBox* GBAbs0 = nullptr;
    QLineEdit* EMaxAddInter = nullptr;
    QLineEdit* EMaxAddAbove = nullptr;
    QCheckBox* BPageBreak = nullptr;
    QCheckBox* BColumnBreak = nullptr;
    QCheckBox* BWaisenkontrolle = nullptr;
    QCheckBox* BWitwenkontrolle = nullptr;
    QCheckBox* BZeilennichttrennen = nullptr;
    QCheckBox* BAbsNichtTrennen = nullptr;
    QGroupBox* GBAbs12 = nullptr;
    QComboBox* CBMrgLines = nullptr;
    QComboBox* CBMrgLineNr = nullptr;
    QComboBox* CBMrgLeadingSpaces = nullptr;
    QFrame* SBorder = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using TPageRule = std::pair<QCheckBox*, uint8_t TAbsatzTeil::*>;

    void BuildControls();
    QWidget* BuildPageRules();
    QWidget* BuildLineNumbers();
    void FillLists();
    void ShowFields();
    void ShowMarginNr();
    void ReadFields();
    void ReadPageRules();
    void WriteBack();
    void MarginClick(int32_t part);
    void CBAlignClick();
    void CBMrgLinesChange();
    void UpdateSample();
    std::array<TPageRule, 6> PageRules() const;

    TAbsatz& ResAbs;  // written only on OK
    TAbsatz Absatz;   // the working copy; part 0 alone in the single-part modes
    int32_t Mrgs;
    bool DelTabs;
    int32_t OpenType;
    int32_t LastWidth;  // hundredths of a centimetre when the width edit took the focus
};
