#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class THyphenationDefinition;
class TQRXUnicodeEdit;
class TZKSpinEdit;

// "Hyphenation Mechanisms": per language, how words are hyphenated (none
// or a dictionary found automatically, a plug-in library, TeX patterns with
// an optional character definition file), the hyphenation character, the
// minimum letters around a break and automatic hyphenation. The dialog
// edits the hyphenation service's definitions in place while the service
// is in editing mode; OK stores them all in the settings, Cancel reads
// them back from there. A language's definition is fetched anew for every
// step, since the service may hand the same spare object to any language
// without a mechanism.
class THyphMechanDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t HyphMechanHelp = 5045;
    static constexpr int32_t MaxMinLetters = 10;
    enum TFileKind { LibraryFile, TeXFile, DefinitionFile };

    explicit THyphMechanDlg(QWidget* AOwner);
    ~THyphMechanDlg() override;

    // Stores every definition, releases them all and tells the documents.
    void accept() override;
    // Every definition as the settings hold it again; the documents are
    // not told.
    void reject() override;

    // The language shown; the list's item with that id is selected.
    void SelectLanguage(int32_t langID);

    int32_t ActLangID = 0;
    bool IsUpdating = false;

    QListWidget* CBLang = nullptr;
    QComboBox* CBMechanism = nullptr;
    QWidget* PSetting1 = nullptr;
    QLineEdit* dllEFileName = nullptr;
    QPushButton* dllBBrowse = nullptr;
    QWidget* PSetting2 = nullptr;
    QLineEdit* texEFilename1 = nullptr;
    QPushButton* texBTeXFile = nullptr;
    QLineEdit* texEFilename2 = nullptr;
    QPushButton* texBDefFile = nullptr;
    QToolButton* SBClearDefinitionFile = nullptr;
    QLineEdit* texECodepage = nullptr;
    TQRXUnicodeEdit* EChar = nullptr;
    TZKSpinEdit* SEBefore = nullptr;
    TZKSpinEdit* SEAfter = nullptr;
    QCheckBox* BAuto = nullptr;
    QPushButton* BFamily = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void MakeControls();
    void LayOutControls();
    void FillLanguages();
    THyphenationDefinition& Definition();
    void ShowDefinition();
    void Repaint();

    void CBLangClick();
    void CBMechanismChange(int index);
    // The dialog's own open dialog for a file of the kind, starting on
    // file; true with file set when one was chosen.
    bool ChooseFile(TFileKind kind, QString& file);
    void Browse(TFileKind kind);
    void SBClearDefinitionFileClick();
    void ECharChange(const QString& text);
    void SEBeforeChange();
    void SEAfterChange();
    void texECodepageChange(const QString& text);
    void BAutoClick(bool checked);
    void BFamilyClick();
};
