#pragma once

#include "dialogs/documentformat/TSettingsCopyModel.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Copy Settings From": copies the paragraph format, character format,
// section format and part settings of a part or paragraph template, of
// this document or of another document file, onto the caller's entry.
class TSettingsCopyDlg : public QDialog {
    Q_OBJECT
public:
    TSettingsCopyDlg(QWidget* AOwner, TDateiFormat& AFormat, TAbsatz* AAbs, TAbschnitt* AAbschnitt,
                     TDCFile* ADCF);
    ~TSettingsCopyDlg() override;

    TSettingsCopyModel& Model() { return FModel; }

    void LBTemplateClick();
    // Reads another document file's sources; a file that is no document
    // changes nothing.
    void OpenSourceFile(const QString& FileName);
    void OKBtnClick();

    QCheckBox* BSchrift = nullptr;
    QCheckBox* BAbsatz = nullptr;
    QCheckBox* BAbschnitt = nullptr;
    QCheckBox* BSettings = nullptr;
    QListWidget* LBTemplate = nullptr;
    QLabel* LFile = nullptr;
    QPushButton* BOpen = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    void FillSources();
    void BOpenClick();

    TSettingsCopyModel FModel;
};

// Runs the dialog; true on OK.
bool ExecuteSettingsCopyDlg(QWidget* AOwner, TDateiFormat& AFormat, TAbsatz* AAbs, TAbschnitt* AAbschnitt,
                            TDCFile* ADCF);
