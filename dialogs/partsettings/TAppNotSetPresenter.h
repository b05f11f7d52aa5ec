#pragma once

#include <cstdint>
#include <vector>

class QWidget;
class TAppFile;
class TAppNotFile;
class TAppNotSetDlg;
class TDateiFormat;
class TDCFile;
class TNotFile;
struct TSchrift;

// What the part settings dialog shows of a part and writes back on OK, and
// which controls each choice enables or shows. Settings every part has are
// always edited; those of notes and apparatus parts only for such a part,
// whose own controls the dialog enables. Nothing reaches the part before
// OK but the six fonts, which their buttons change at once.
class TAppNotSetPresenter {
public:
    // Items of "Input st&yle".
    enum TStyle { TextReference, FootnoteNumbers, DoubleFootnotes11, DoubleFootnotes12 };

    TAppNotSetPresenter(TAppNotSetDlg& dlg, TDCFile& ADCFile, TDateiFormat& Frm);

    // Fills the lists, shows the settings and runs the dependent rules.
    void Show();
    // The number checks, then the writing; false (nothing written) when a
    // box holds a wrong number.
    bool OKBtnClick();

    // Dependent controls.
    void CBChapterLineClick();
    // "&Pages" or "&Chapters" chosen: the list names pages or chapters at
    // the same position; for pages a note on repagination.
    void BUsePageLinesClick();
    void CBStyleClick();
    void CBPrintAsClick();
    void BMssListClick();
    void CBMssListVerboseChange();
    // Parentheses beyond "( )" and purposes beyond "Standard" need a newer
    // file version; refused, the choice returns to the first item.
    void CBWitnessParenthesesChange();
    void CBPurposeChange();
    void CBIndicesNrTypChange();

    void BDefaultFlagClick();
    void BTranslitClick();
    void BClearClick();
    // The font dialog on the part's own field; the samples follow.
    void FontClick(TSchrift& font);
    void ShowSamples();

    TDCFile& Fl;
    TAppNotFile* AN = nullptr;  // the part as notes or apparatus part; none for the others
    uint16_t FDefaultFlag = 0;
    uint16_t FDefaultFlagRaster = 0;

private:
    void FillLists();
    void FillChapterLine();
    void ShowCommon();
    void ShowPartSettings();
    void EnablePartControls();
    bool CheckInputs();
    void WriteCommon();
    void WritePartSettings();
    void WriteApparatus(TAppFile& app);
    void WriteWitnessParentheses(TAppFile& app);
    int32_t Style() const;
    TSchrift PartFont() const;
    TSchrift MainTextFont() const;
    void ShowSample(QWidget* panel, const TSchrift& base, const TSchrift& font);
    bool IsSpecialPurpose(int32_t index) const;

    TAppNotSetDlg& FDlg;
    TDateiFormat& FFrm;
    TAppFile* FApp = nullptr;  // the part as apparatus part
    TNotFile* FNot = nullptr;  // the part as notes part
};
