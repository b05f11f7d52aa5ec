#pragma once

#include "reference/index/TIndexBuildFields.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDatei;
class TDCFile;
class TFrameSorting;
class TIndex;
class TIndexOutput;
class TPathLabel;
class TQRXUnicodeEdit;
class TZKSpinEdit;

// The "Index" dialog: every setting of an index. Which parts of which
// documents are indexed and how live in the part records of Build (one per
// main text, apparatus and notes part of each document of the group),
// shown merged for the node selected in the parts tree; the other settings
// live in the controls. The settings travel as one 8-bit string
// (SaveToString, LoadFromString). From the File menu the dialog writes an
// index into a text file ("Index"); as the settings holder of an index
// field (Embedded) it shows OK and the "Formatting" page, and writes the
// index into the field's content (WriteIndex).
class TIndexDlg : public QDialog {
    Q_OBJECT
public:
    TIndexDlg(QWidget* AOwner, TDatei* ADatei, TIndex* AIndex, bool AllowCreation);
    ~TIndexDlg() override;

    // The documents indexed: D first; their records start from the current
    // source boxes, and the parts tree and template list are made anew.
    void SetGroup(const std::vector<TDatei*>& DD);
    QByteArray SaveToString(bool Extern) const;
    void LoadFromString(const QByteArray& S);
    // Builds the index into OutFile; nothing without a writer.
    void MakeIndex();
    // Builds the index into F in place of A..B-1.
    void WriteIndex(TDCFile& F, int32_t A, int32_t B);
    // Builds the index into the text file target in the encoding of
    // filterIndex (TTextFile::CreateWrite), through a file beside it that
    // takes its place only when the build ran to its end: false when the
    // user stopped the build, and target stays as it was then and on any
    // failure (file errors raise EFileError).
    bool WriteIndexFile(const QString& target, int32_t filterIndex);
    void InitSorting();

    bool Embedded() const { return Index != nullptr; }
    TIndexBuildFields& Build() { return FBuild; }
    TIndexOutput* OutFile() const { return FBuild.OutFile; }
    void SetOutFile(TIndexOutput* Out) { FBuild.OutFile = Out; }
    TFrameSorting* Sorting() const { return FRSorting; }
    QString LemmaFile() const { return FLemmaFile; }
    QString RegExFile() const { return FRegExFile; }
    void SetLemmaFile(const QString& Relative);
    void SetRegExFile(const QString& Relative);
    QString LemmaFileAbs() const;
    QString RegExFileAbs() const;
    bool NeedChapters() const;
    int32_t KWICBefore() const;
    int32_t KWICFromStart() const;
    bool UpdateWithReferences() const;
    // The template id an "EPE" or "EPL" entry of S names by id; -1 when
    // none does.
    static int32_t StoredTemplateId(const QByteArray& S, const QByteArray& Key);
    // Selects the template id in Box, filling the boxes again first so that
    // templates added since are there.
    void SelectTemplate(QComboBox* Box, int32_t Id);
    // Unchecks every template of the filter list.
    void UncheckTemplates();
    // Shows the node's merged records in the source controls.
    void SelectNode(QTreeWidgetItem* Node);
    QTreeWidgetItem* SelectedNode() const;
    // The merge of the records of the node and its subtree.
    TIndexTeil Get(QTreeWidgetItem* Node) const;

    // The controls, as tests and the handlers reach them.
    QTabWidget* Pages = nullptr;
    QWidget* TSSource = nullptr;
    QWidget* TSTemplates = nullptr;
    QWidget* TSLayout = nullptr;
    QWidget* TSFormatting = nullptr;
    QTreeWidget* TVParts = nullptr;
    QCheckBox* BComplete = nullptr;
    QCheckBox* BLemma = nullptr;
    QWidget* PLemmaFile = nullptr;
    TPathLabel* ELemmaFile = nullptr;
    QToolButton* BLemmaFile = nullptr;
    QCheckBox* BFromFile = nullptr;
    QGroupBox* GBInclude = nullptr;
    QCheckBox* BText = nullptr;
    QCheckBox* BChapter = nullptr;
    QCheckBox* BHidden = nullptr;
    QCheckBox* BIMrg = nullptr;
    QCheckBox* BOMrg = nullptr;
    QWidget* PRegExFile = nullptr;
    QCheckBox* BRegEx = nullptr;
    TPathLabel* ERegExFile = nullptr;
    QToolButton* BRegExFile = nullptr;
    QCheckBox* BIsSource = nullptr;
    QCheckBox* BExemptFromFull = nullptr;
    QWidget* PEntrySeparator = nullptr;
    TQRXUnicodeEdit* ENotesEntrySeparator = nullptr;
    QLineEdit* EEntries = nullptr;
    QToolButton* BClearEntries = nullptr;
    QWidget* PExempt = nullptr;
    QLineEdit* EExempt = nullptr;
    QToolButton* BClearExempt = nullptr;
    QRadioButton* RBExclude = nullptr;
    QRadioButton* RBInclude = nullptr;
    QButtonGroup* RBTemplates = nullptr;
    QListWidget* LBTemplates = nullptr;
    QButtonGroup* RGPagesChapters = nullptr;  // 0 Pages, 1 Chapters
    QButtonGroup* RGLines = nullptr;          // 0 Yes, 1 No, 2 Depends
    QCheckBox* BRepeat = nullptr;
    QCheckBox* BBuildRanges = nullptr;
    QCheckBox* BStatistics = nullptr;
    TQRXUnicodeEdit* ESeparator = nullptr;
    QLabel* LAppID = nullptr;
    TQRXUnicodeEdit* EToApparatus = nullptr;
    TQRXUnicodeEdit* EAfterLemma = nullptr;
    TQRXUnicodeEdit* EIndent = nullptr;
    TZKSpinEdit* SESkipTabs = nullptr;
    QComboBox* CBOutputMode = nullptr;
    QWidget* PKWIC = nullptr;
    QLineEdit* EKWICBefore = nullptr;
    QLineEdit* EKWICFromStart = nullptr;
    QCheckBox* BKWICLemma = nullptr;
    QCheckBox* BKWICEntireWords = nullptr;
    QWidget* PCustomReference = nullptr;
    TQRXUnicodeEdit* ECustomReference = nullptr;
    TFrameSorting* FRSorting = nullptr;
    QWidget* PAlphabet = nullptr;
    QComboBox* CBAlphabet = nullptr;
    QComboBox* CBFVEntries = nullptr;
    QComboBox* CBFVNewLetter = nullptr;
    std::array<QComboBox*, 4> CBFVEntriesHierarchy{};
    QCheckBox* BGrabFormats = nullptr;
    QCheckBox* BUpdateWithReferences = nullptr;
    QPushButton* BIndex = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* BSave = nullptr;
    QMenu* PMSave = nullptr;
    QAction* Forthisdocument1 = nullptr;
    QAction* Tofile1 = nullptr;
    QAction* AsDefault1 = nullptr;
    QAction* BOpen = nullptr;

    // Event handlers, as the controls call them.
    void BChapterClick();
    void BCompleteClick();
    void BFromFileClick();
    void BLemmaClick();
    void ELemmaFileClick();
    void BRegExClick();
    void BRegExFileClick();
    void BClearEntriesClick();
    void BClearExemptClick();
    void CBChaptersClick();
    void BRepeatClick();
    void CBOutputModeChange();
    void LBTemplatesClickCheck();
    void Forthisdocument1Click();
    void Tofile1Click();
    void AsDefault1Click();
    void BOpenClick();
    void BIndexClick();
    void UpdateVisibility();

    // Closing clears the main window's status line, which a build fills.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeIndexThrough(TIndexOutput& writer);
    void BuildSourcePage();
    void BuildTemplatesPage();
    void BuildLayoutPage();
    void BuildFormattingPage();
    void BuildButtons();
    void SetDefaultFonts();
    void ConnectHandlers();
    void FillTemplateBoxes();
    void FillTemplateList();
    void CreateRecords();
    void BuildPartsTree();
    void LoadStoredSettings();
    void RefreshTreeFonts();
    void ShowList(QLineEdit* Edit, bool& Various, const QByteArray& List);
    std::vector<TIndexTeil*> Records(QTreeWidgetItem* Node) const;
    bool ChooseListFile(bool Lemma);
    void CopyControlsToBuild();
    QString FirstDocumentFile() const;
    void FillDocumentEntry(TIndexDocRecords& R, const QByteArray& Block);

    // The settings string's parts (TIndexDlgSettings.cpp).
    QByteArray LayoutPart(bool Extern) const;
    QByteArray DocumentEntry(const TIndexDocRecords& R) const;
    QByteArray FormattingPart(bool Extern) const;
    QByteArray TemplateRef(const QComboBox* Box, bool Extern) const;
    void ReadTemplateRef(QComboBox* Box, const QByteArray& Value);
    bool ReadEntry(const QByteArray& Key, const QByteArray& Value, const QByteArray& Rest);
    void ReadOldDocuments(const QByteArray& Rest);
    void ReadDocumentEntry(const QByteArray& Value);
    void EndDocumentEntry();
    void SpreadDocumentSettings();

    TIndex* Index = nullptr;  // not owned: the owning field; its Dlg owns this dialog
    TDatei* Datei = nullptr;  // not owned
    TIndexBuildFields FBuild;
    QString FLemmaFile, FRegExFile;  // relative to the first document's file
    bool InChange = false;
    bool FEntriesVarious = false;
    bool FExemptVarious = false;
    // While reading document entries.
    int32_t FReadDoc = 0;
    size_t FReadApp = 0;
    size_t FReadNot = 0;
    std::vector<std::vector<bool>> FAppSet, FNotSet;
};
