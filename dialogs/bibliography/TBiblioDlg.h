#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TBiblio;

// "Bibliography Settings": the citation style (one the processor knows or
// a style file), the name, the source of items, the paragraph templates,
// the TEI export mode and the language of one bibliography. The style text
// and its file are kept here until OK writes everything into it.
class TBiblioDlg : public QDialog {
public:
    // The address the style repository link opens.
    static const QString StyleRepository;

    TBiblioDlg(QWidget* Owner, TBiblio& B);

    // The display title of a style name: its last path part, words split at
    // "-" and " ", the first word and every longer than three letters
    // capitalised.
    static QString StyleTitle(const QString& name);

    void LoadStyles();
    void OpenStyleFile();
    // For a file source type: the library-file dialog; for an online one
    // the path is cleared.
    void SourceTypeChanged();
    void SourcePathClick();
    void OKBtnClick();

    QString Style;      // the style file's text; empty when a listed style is meant
    QString StylePath;  // the style file
    QStringList SLStyles;

    QComboBox* CBStyle = nullptr;
    QPushButton* BOpen = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* EName = nullptr;
    QComboBox* CBSrcType = nullptr;
    QLabel* ESrcPath = nullptr;
    QPushButton* BSrcPath = nullptr;
    QComboBox* CBFVNormal = nullptr;
    QComboBox* CBFVIndented = nullptr;
    QRadioButton* RBAsIs = nullptr;
    QRadioButton* RBStructured = nullptr;
    QComboBox* CBLang = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillFromBiblio();
    void FillTemplates();
    void ChooseLibraryFile(int32_t sourceType);
    QString LibraryDialogStart(int32_t sourceType) const;
    int32_t SelectedSourceType() const;

    TBiblio& FBiblio;
};
