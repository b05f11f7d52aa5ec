#pragma once

#include "layout/THeaderRefsData.h"

#include <QByteArray>
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TDateiFormat;
class TQRXUnicodeEdit;

// "Header Reference": edits one running-header field through its
// parameter text. Res holds the parameter text on the way in; it is
// emptied at once and receives the complete new field markup on OK, or
// stays empty when the choices make no field. The document format (may be
// null) gives the margin templates, the chapter/line separator and the
// file version the field's newer parameters need.
class THeaderReferenceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t HelpContext = 5006;
    static constexpr int32_t IdentifierLength = 10;
    // File version 10.00: formatting and separators of the fields need it.
    static constexpr uint32_t FieldVersion = 100000;

    enum TPage { PageChapter = 0, PageMrgCom = 1, PageOther = 2 };

    THeaderReferenceDlg(QWidget* AOwner, TDateiFormat* AFrm, QByteArray& ARes);

    void OKBtnClick();
    // Handlers of the controls, public so that tests drive them as the
    // user's clicks do.
    void ReferenceKindClick();
    void RGChapterFromClick();
    void RGOtherClick();
    void BChapterToLastClick();
    void BCommandToLastClick();
    void BMrgCommFormattingClick();
    void ELineSepChange();

    QTabWidget* PageControl = nullptr;
    QWidget* TSChapter = nullptr;
    QWidget* TSMrgCom = nullptr;
    QWidget* TSOther = nullptr;

    QButtonGroup* RGChapterFrom = nullptr;
    QCheckBox* BChapterLineNrs = nullptr;
    QCheckBox* BChapterToLast = nullptr;
    QGroupBox* GBChapterTo = nullptr;
    TQRXUnicodeEdit* EChapterToChapter = nullptr;
    TQRXUnicodeEdit* EChapterToLine = nullptr;
    TQRXUnicodeEdit* ELineSep = nullptr;

    QButtonGroup* RGCommandFrom = nullptr;
    QRadioButton* RBMrgComReferenceInnerMargin = nullptr;
    QRadioButton* RBMrgComReferenceOuterMargin = nullptr;
    QRadioButton* RBMrgComReferenceCommand = nullptr;
    QLineEdit* EMrgComCommandReference = nullptr;
    QLabel* LMrgComCommandReference = nullptr;
    QComboBox* CBMrgComMargVorl = nullptr;
    QLabel* LMrgComMargVorl = nullptr;
    QCheckBox* BMrgCommFormatting = nullptr;
    QCheckBox* BCommandToLast = nullptr;
    QCheckBox* BCommandHierarchy = nullptr;
    TQRXUnicodeEdit* EMrgComTo = nullptr;

    QButtonGroup* RGOther = nullptr;
    QComboBox* CBPageNrTyp = nullptr;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    QWidget* BuildChapterPage();
    QWidget* BuildMrgComPage();
    QWidget* BuildOtherPage();
    void FillTemplates();
    void ShowField();
    void ShowChapterField();
    void ShowMrgComField();
    // The separator the field names, else the document's.
    QString FieldSeparator() const;
    QString DocumentSeparator() const;
    bool RequestFieldVersion();
    THeaderRefsData ChosenData() const;
    void ChosenChapter(THeaderRefsData& R) const;
    void ChosenMrgCom(THeaderRefsData& R) const;
    void ChosenOther(THeaderRefsData& R) const;

    TDateiFormat* Frm;  // not owned; may be null
    THeaderRefsData HD;
    QByteArray& Res;
    bool InternalChange = false;
};

// The launcher: "Header Reference" over a running-header field's parameter
// text (empty for a new field); on OK Res holds the complete field markup,
// or nothing when the choices make no field. Format may be none.
bool ExecuteHeaderReferenceDlg(QWidget* Owner, TDateiFormat* Format, QByteArray& Res);
