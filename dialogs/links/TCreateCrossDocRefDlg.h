#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TCrossDocLineReference;

// Edits how a line reference shows its target: by chapter or by page, with
// or without the line, the separator and the range text. Writes the
// reference only on OK.
class TCreateCrossDocRefDlg : public QDialog {
    Q_OBJECT
public:
    TCreateCrossDocRefDlg(QWidget* AOwner, TCrossDocLineReference& ALineReference);

    // Follows a change of the reference kind or of the separator choice.
    void SettingsUpdate();
    void BOKClick();

    QLabel* ETag;
    QLabel* EDocument;
    QRadioButton* RGUseChapter;
    QRadioButton* RGUsePage;
    QCheckBox* BChapter;
    QCheckBox* BLine;
    QWidget* PSeparator;
    QLineEdit* EComma;
    QCheckBox* BSeparatorDefault;
    QLineEdit* EBis;
    QCheckBox* BBrokenWord2Lines;
    QCheckBox* BDefault;
    QPushButton* BOK;
    QPushButton* BCancel;

private:
    TCrossDocLineReference& TR;
    QButtonGroup* FUse;
};

// "Ch&apter" with the text "Page" is "P&age": the accelerator letter stays
// where the new text has it.
QString KeepAccelerator(const QString& OldCaption, const QString& NewText);
