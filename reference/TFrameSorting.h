#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TDatei;
class TSortKeyMaker;

// The sorting options of the "Sort Paragraphs" and "Index" dialogs, and the
// sort keys made under them. A key is built in three stages: optional
// exceptions (a sort list or regular-expression replacements), optional
// number expansion, and one mechanism: the system locale's collation (ICU),
// the Unicode Collation Algorithm over a table of the data folder's
// "Collate" folder, or the ordinary key of the text's bytes. The settings
// travel as a text of "S"-keyed entries (LoadFromString, SaveToString).
//
// A run of keys lies between InitSorting, which reads the controls and
// prepares the working objects, and DoneSorting, which frees them.
class TFrameSorting : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSorting(QWidget* parent = nullptr);
    ~TFrameSorting() override;

    // Binds the document whose folder and main-text language the settings
    // refer to (not owned; may be null) and fills the controls.
    void Init(TDatei* ADatei);
    void LoadFromString(const QByteArray& S);
    QByteArray SaveToString() const;

    virtual void InitSorting();
    // The key of a text (see TSortKeyMaker::SortKey); between InitSorting
    // and DoneSorting.
    virtual QByteArray SortKey(const QString& Text, bool Binary = false);
    // The characters of text a key is made from: twice the key size for
    // the two mechanisms whose key bytes are spelled as two letters.
    virtual int32_t SortKeySize() const;
    virtual void DoneSorting();

    QString Collationfile() const;
    int32_t Language() const { return FLanguage; }
    void SetLanguage(int32_t V);
    // The mechanism in effect after InitSorting (0 locale, 1 Unicode, 2 ordinary).
    int32_t SortingType() const { return FSortingType; }
    int32_t SortExceptionType() const;
    void SetSortExceptionType(int32_t Type);
    QString SortReplFile() const { return FSortReplFile; }
    void SetSortReplFile(const QString& Name);
    // Where the default table is copied from; tests point it elsewhere.
    void SetDefaultTableSource(const QString& Path) { FDefaultTableSource = Path; }

    // The controls, as the dialogs that embed the frame reach them.
    QGroupBox* GBSorting = nullptr;
    QComboBox* BSortingType = nullptr;
    QComboBox* CBCollLang = nullptr;
    QComboBox* CBCollFile = nullptr;
    QSpinBox* SEExpandNumbers = nullptr;
    QWidget* PSortKeySize = nullptr;
    QSpinBox* SEMaxSort = nullptr;
    QComboBox* CBSortExceptions = nullptr;
    QLabel* ESortExc = nullptr;

    // Event handlers, as the controls call them.
    void BSortingTypeChange();
    void CBCollLangClick();
    void CBSortExceptionsClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillLanguages();
    void SelectLanguageEntry();
    void RefreshCollationFiles();
    void UpdateControls();
    bool OfferDefaultTable();
    void PrepareMechanism(TSortKeyMaker& keys);
    void PrepareExceptions(TSortKeyMaker& keys);
    QString DocumentPath() const;
    QString ResolvedReplFile() const;

    TDatei* Datei = nullptr;  // not owned
    int32_t FLanguage = -1;
    QString FSortReplFile;
    int32_t FSortingType = 2;
    int32_t SEExpandNumbersValue = 1;
    int32_t FSortKeySize = 60;  // bytes, at most 240
    std::unique_ptr<TSortKeyMaker> FKeys;  // from InitSorting to DoneSorting
    QString FDefaultTableSource;
};
