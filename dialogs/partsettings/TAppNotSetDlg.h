#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TAppNotSetPresenter;
class TDateiFormat;
class TDCFile;

// "Settings for: %s": the settings of one document part on four tabs,
// "Style", "Options", "Strings", "Transliteration". For the main text and
// the header and footer part only the settings every part has can be
// changed. OK checks the numbers, then writes; the six font buttons change
// the part at once. Only controls and wiring; TAppNotSetPresenter holds
// every rule. The dialog opens on the tab shown when it was last closed.
class TAppNotSetDlg : public QDialog {
    Q_OBJECT
public:
    // Frm: the format the part belongs to (a working copy or the
    // document's), asked for file versions, fonts and witness lists.
    TAppNotSetDlg(QWidget* AOwner, TDCFile& ADCFile, TDateiFormat& Frm);
    ~TAppNotSetDlg() override;

    TAppNotSetPresenter& Presenter() { return *FPresenter; }
    void OKBtnClick();
    // The help context of the tab shown.
    int32_t HelpContext() const { return FHelpContext; }
    // The controls of settings only notes and apparatus parts have.
    std::vector<QWidget*> PartControls() const;

    QTabWidget* PageControl = nullptr;
    QWidget* TSStyle = nullptr;
    QWidget* TSOptions = nullptr;
    QWidget* TSStrings = nullptr;
    QWidget* TSTransliteration = nullptr;

    // "Style"
    QComboBox* CBChapterLine = nullptr;
    QRadioButton* RBPages = nullptr;
    QRadioButton* RBChapter = nullptr;
    QComboBox* CBInitialChapter = nullptr;
    QCheckBox* BNumberNextLine = nullptr;
    QComboBox* CBStyle = nullptr;
    QComboBox* CBIndicesNrTyp = nullptr;
    QCheckBox* BRefLargerFirst = nullptr;
    QComboBox* CBRestartFootnotes = nullptr;
    QLineEdit* EBezeichnung = nullptr;
    QComboBox* CBPrintAs = nullptr;
    QPushButton* BFontIndices = nullptr;
    QLabel* FontIndicesShow = nullptr;
    QPushButton* BFontLemma = nullptr;
    QLabel* FontLemmaShow = nullptr;
    QPushButton* BFontLineNrs = nullptr;
    QLabel* FontLineNrsShow = nullptr;
    QPushButton* BFontEndLineNrs = nullptr;
    QLabel* FontEndLineNrsShow = nullptr;
    QPushButton* BFontFootnotes = nullptr;
    QLabel* FontFootnotesShow = nullptr;
    QPushButton* BFontFootnoteRef = nullptr;
    QLabel* FontFootnoteRefShow = nullptr;

    // "Options"
    QLineEdit* ELeft = nullptr;
    QLineEdit* ERight = nullptr;
    QLineEdit* EAbove = nullptr;
    QComboBox* CBSeparator = nullptr;
    QGroupBox* GBSpaceAbove = nullptr;
    QLineEdit* EMinSpaceAbove = nullptr;
    QCheckBox* BExpandAbstand = nullptr;
    QCheckBox* BUseTextFont = nullptr;
    QCheckBox* BDontEmbedLemma = nullptr;
    QCheckBox* BBreakOnNextPage = nullptr;
    QCheckBox* BHeader = nullptr;
    QCheckBox* BRefStartLineWord2 = nullptr;
    QCheckBox* BDontFloat = nullptr;
    QCheckBox* BLineBreakAtChapter = nullptr;
    QCheckBox* BProcessParagraphs = nullptr;
    QPushButton* BDefaultFlag = nullptr;
    QWidget* PApp = nullptr;
    QCheckBox* BMssList = nullptr;
    QCheckBox* BCriticus = nullptr;
    QCheckBox* BHideAbsentMss = nullptr;
    QWidget* PVerbose = nullptr;
    QComboBox* CBMssListVerbose = nullptr;
    QComboBox* CBWitnessParentheses = nullptr;
    QWidget* PNot = nullptr;
    QComboBox* CBPurpose = nullptr;

    // "Strings"
    QLineEdit* EKlammer = nullptr;
    QLineEdit* ENachFussnote = nullptr;
    QLineEdit* EReferenceEnd = nullptr;
    QLineEdit* EReferenceBetween = nullptr;
    QLineEdit* EBetweenLines = nullptr;
    QLineEdit* EAfterLineNumbers = nullptr;
    QLineEdit* EAfterCrossReferences = nullptr;
    QLineEdit* ECrossRefStrPage = nullptr;
    QLineEdit* ECrossRefStrLine = nullptr;
    QLineEdit* EFromTo = nullptr;
    QLineEdit* ESequens = nullptr;
    QLineEdit* EBisZeichen = nullptr;
    QWidget* PSiglaSpace = nullptr;
    QComboBox* CBSiglaSpace = nullptr;
    QComboBox* CBSpaceVorKlammer = nullptr;

    // "Transliteration"
    QLineEdit* ETranslit = nullptr;
    QPushButton* BTranslit = nullptr;
    QPushButton* BClear = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QWidget* MakeStyleTab();
    QWidget* MakeFontsBox(QWidget* parent);
    QWidget* MakeOptionsTab();
    QWidget* MakeWitnessPanel(QWidget* parent);
    QWidget* MakeStringsTab();
    QWidget* MakeTransliterationTab();
    void BuildButtons();
    void Connect();
    void PageControlChange(int index);

    std::unique_ptr<TAppNotSetPresenter> FPresenter;
    int32_t FHelpContext = 0;
};

