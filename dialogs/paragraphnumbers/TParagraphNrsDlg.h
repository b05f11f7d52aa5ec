#pragma once

#include "editor/paragraphnumbers/TParagraphNumbering.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDChild;

// The "Paragraph Numbering" dialog over a main-text window: its controls
// hold the settings of TParagraphNumbering, which does the work on OK.
// One instance serves the whole run, so settings, fonts, template choices
// and the next start number carry over; closing only hides it.
class TParagraphNrsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TParagraphNrsDlg(QWidget* AOwner);

    // Works on AT's text: refreshes the template list and the controls,
    // then shows the dialog modally and answers its result.
    int MyShowModal(TDChild& AT);
    // Samples, fonts of the text edits and which controls are enabled.
    void MYUpdate();
    void CBNumberTypeClick();
    // Runs the numbering (a refusal beeps) and closes with OK either way.
    void OKBtnClick();

    const TParagraphNumbering& Numbering() const { return FNumbering; }

    QButtonGroup* RGScope;
    QLineEdit* EnParagraphs;
    QButtonGroup* RGAction;
    QCheckBox* BChapter;
    QLineEdit* ECText;
    QPushButton* BCFont;
    QLabel* ECFont;
    QLineEdit* ECAdd;
    QCheckBox* BInner;
    QLineEdit* EIText;
    QPushButton* BIFont;
    QLabel* EIFont;
    QLineEdit* EIStep;
    QCheckBox* BOuter;
    QLineEdit* EOText;
    QPushButton* BOFont;
    QLabel* EOFont;
    QLineEdit* EOStep;
    QLineEdit* EBeginn;
    QComboBox* CBNumberType;
    QLabel* LNr;
    QListWidget* CBLTemplates;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

private:
    QWidget* MakeScopeGroup();
    QWidget* MakeActionGroup();
    QWidget* MakeFormatGroup();
    QWidget* MakeTemplateGroup();
    void CentreOnScreen();
    void FillTemplates();
    QSet<QString> UncheckedNames() const;
    void EditFont(TSchrift& Format);
    void ReadControls();

    TParagraphNumbering FNumbering;  // the settings, with the formats of the three kinds
    TDChild* Wnd = nullptr;          // not owned; the window of the current showing
};
