#pragma once

#include "dialogs/preferences/TZidLetters.h"

#include <QDialog>
#include <QPalette>
#include <QStringList>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TZKSpinEdit;

// "General Options": the program-wide preferences on eight tabs. The
// controls show the preferences as the dialog is made and are copied back
// only by OK; the macro keys and the CET letters are edited on working
// copies (MP, the letters), the colours in their sample panels. Nothing is
// written to the settings here: the menu command that opened the dialog
// stores the preferences when OK is taken. The tab shown last is kept for
// the run.
class TPreferencesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t PreferencesHelp = 5000;

    explicit TPreferencesDlg(QWidget* AOwner);

    // OKBtnClick: every control back to its preference, the internal
    // keyboard out of effect, and with background layout "Always" on the
    // present power source every shown document gets its page layout.
    void accept() override;
    // FormClose: the tab shown is remembered.
    void done(int r) override;

    const QStringList& MacroFiles() const { return MP; }
    const TZidLetters& Letters() const { return FLetters; }

    QTabWidget* PageControl = nullptr;

    // General
    QComboBox* CBDragDrop = nullptr;
    QComboBox* CBOverwriteBlock = nullptr;
    QLineEdit* EMaxRegexFind = nullptr;
    QComboBox* CBUpdateFrequency = nullptr;
    QCheckBox* BGenOpenFile = nullptr;
    QCheckBox* CBUseAutoSave = nullptr;
    TZKSpinEdit* SEAutoSave = nullptr;
    QCheckBox* BWarnOnDirtyReferences = nullptr;
    QCheckBox* BAlwaysCleanUp = nullptr;
    QComboBox* CBBackgroundLayoutAC = nullptr;
    QComboBox* CBBackgroundLayoutBattery = nullptr;
    QComboBox* CBBackgroundReferencesAC = nullptr;
    QComboBox* CBBackgroundReferencesBattery = nullptr;
    QCheckBox* BUndoAfterSave = nullptr;

    // Display
    QGroupBox* RGTile = nullptr;
    TZKSpinEdit* SESnapWindows = nullptr;
    QCheckBox* BDrawObjects = nullptr;
    QCheckBox* BRasterizeSVGs = nullptr;
    QCheckBox* BHideMenus = nullptr;
    TZKSpinEdit* SECaretWidth = nullptr;
    QCheckBox* BHighlightSync = nullptr;
    QCheckBox* BVisualCursor = nullptr;
    QCheckBox* BHighlightWords = nullptr;
    QCheckBox* BSiglaOnTop = nullptr;
    QCheckBox* BEnsureChapterLineNrs = nullptr;
    QCheckBox* BPrintPreviewScrolls = nullptr;
    QCheckBox* BUnderlineCapitals = nullptr;
    QCheckBox* BForegroundActiveDoc = nullptr;
    QCheckBox* BDesignerTransparency = nullptr;
    QCheckBox* BShowSplashScreen = nullptr;
    QCheckBox* BMoveCursorOnActivation = nullptr;
    QCheckBox* BShowPageBreaks = nullptr;
    QCheckBox* BUnderlineSpacing = nullptr;

    // Macros
    QListWidget* LBMacros = nullptr;
    QLineEdit* EMacroPath = nullptr;
    QPushButton* BMacrosOpen = nullptr;
    QPushButton* BMacrosClear = nullptr;

    // Keyboard
    QGroupBox* RGTastovia = nullptr;
    QGroupBox* RGKeyboard = nullptr;
    QCheckBox* BTVAutoDis = nullptr;
    QCheckBox* BHyphenBreaks = nullptr;
    QComboBox* CBOTAlternates = nullptr;

    // Colors: sample panels and their buttons
    QLabel* IM = nullptr;
    QLabel* OM = nullptr;
    QLabel* CS = nullptr;
    QLabel* Rf = nullptr;
    QLabel* Cm = nullptr;
    QLabel* Hd = nullptr;
    QPushButton* BIM = nullptr;
    QPushButton* BOM = nullptr;
    QPushButton* BCS = nullptr;
    QPushButton* BRf = nullptr;
    QPushButton* Bcm = nullptr;
    QPushButton* BHd = nullptr;

    // XML
    QGroupBox* RGXMLApp = nullptr;
    QGroupBox* RGRenderCSS = nullptr;
    QCheckBox* BXMLRendition = nullptr;
    QCheckBox* BXMLAbsoluteBox = nullptr;
    QCheckBox* BXMLSiglaHierarchy = nullptr;
    QCheckBox* BXMLStyleXLS = nullptr;
    QCheckBox* BXMLStyleCSS = nullptr;
    QGroupBox* RGXMLUTF8 = nullptr;
    TZKSpinEdit* SEXMLObjectDPI = nullptr;
    QComboBox* CBXMLPageRef = nullptr;
    QLabel* EXMLImportTags = nullptr;
    QPushButton* BImportTags = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QComboBox* CBXMLPaths = nullptr;

    // RTF
    QComboBox* CBFootnotes = nullptr;
    QComboBox* CBEndnotes = nullptr;
    QCheckBox* BRTFUseColors = nullptr;
    QCheckBox* BRTFFootnotesToLemma = nullptr;
    QCheckBox* BRTFEndnotesToLemma = nullptr;
    QCheckBox* BRTFNotesAfterFirstWord = nullptr;
    QCheckBox* BCET = nullptr;
    QGroupBox* GBCET = nullptr;
    QListWidget* LBCET = nullptr;
    QLineEdit* ECET = nullptr;
    QCheckBox* BRTFLemmata = nullptr;
    QCheckBox* BRTFCellsAsTabs = nullptr;

    // HTML: sample panels, their buttons and the options
    QLabel* PHTMLText = nullptr;
    QLabel* PHTMLLinks = nullptr;
    QLabel* PHTMLActLinks = nullptr;
    QLabel* PHTMLOldLinks = nullptr;
    QLabel* PHTMLRef = nullptr;
    QLabel* PHTMLSigla = nullptr;
    QLabel* PHTMLChapter = nullptr;
    QPushButton* BHTMLBg = nullptr;
    QPushButton* BHTMLText = nullptr;
    QPushButton* BHTMLLinks = nullptr;
    QPushButton* BHTMLActiveLinks = nullptr;
    QPushButton* BHTMLOldLinks = nullptr;
    QPushButton* BHTMLRef = nullptr;
    QPushButton* BHTMLSigla = nullptr;
    QPushButton* BHTLChapter = nullptr;
    QCheckBox* BColorRef = nullptr;
    QCheckBox* BColorSigla = nullptr;
    QCheckBox* BColorChapters = nullptr;
    QGroupBox* RGHTMLSplitFiles = nullptr;
    QCheckBox* CBHTMLFrames = nullptr;
    QCheckBox* BHTMLNoNamedEntities = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pages, each made and filled from the preferences.
    QWidget* MakeGeneralPage();
    QWidget* MakeDisplayPage();
    QWidget* MakeMacrosPage();
    QWidget* MakeKeyboardPage();
    QWidget* MakeColorsPage();
    QWidget* MakeXMLPage();
    QWidget* MakeRTFPage();
    QWidget* MakeHTMLPage();
    void MakeButtons();

    // Each page's controls back to the preferences.
    void StoreGeneral();
    void StoreDisplay();
    void StoreKeyboard();
    void StoreColors();
    void StoreXML();
    void StoreRTF();
    void StoreHTML();

    void PageControlChange(int index);
    void CBBackgroundLayoutChange();
    void BCETClick();
    void LBCETClick();
    void ECETChange(const QString& text);
    void FillLBCET();
    void LBMacrosClick();
    void BMacrosOpenClick();
    void BMacrosClearClick();
    void BImportTagsClick();
    void SpeedButton1Click();
    // A colour of a sample panel through the colour dialog; true when chosen.
    bool ChoosePanelColor(QLabel* panel, QPalette::ColorRole role);
    void BHTMLBgClick();
    QString MacroKeyText(int32_t key) const;

    QWidget* FOwner = nullptr;  // not owned: the window whose macro-play actions name the keys
    QStringList MP;             // the twelve macro-key files, index 0 for key 1
    TZidLetters FLetters;       // CN and CA
};
