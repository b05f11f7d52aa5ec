#pragma once

#include "dialogs/formattemplates/TTemplateImport.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

// "Import Templates": the parts and templates of another document's
// format as a check list, and the options that say what to copy of them.
// OK copies into the receiving format.
class TImportTemplatesDlg : public QDialog {
    Q_OBJECT
public:
    TImportTemplatesDlg(QWidget* AOwner, TDateiFormat& AFrm, TDateiFormat& AImpFrm);

    void LBTemplateClick();
    void BCheckAllClick();
    void BAbsatzClick();
    void BSchriftClick();
    void OKBtnClick();

    QListWidget* LBTemplates = nullptr;
    QCheckBox* BAbschnitt = nullptr;
    QCheckBox* BAbsatz = nullptr;
    QCheckBox* BSettings = nullptr;
    QCheckBox* BSchrift = nullptr;
    QPushButton* BCheckAll = nullptr;
    QPushButton* OKBtn = nullptr;

private:
    std::vector<bool> Checked() const;

    TTemplateImport FImport;
};
