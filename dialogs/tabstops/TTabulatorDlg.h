#pragma once

#include "dialogs/tabstops/TTabStopList.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TAbsatz;

// "Tab Stops": the tab stops of part 0 of a paragraph format, edited in a
// TTabStopList and copied back only on OK. DelTabs: a deleted stop leaves
// the format; without it the stop stays as a deletion mark, which cancels
// the stop of an underlying template.
class TTabulatorDlg : public QDialog {
    Q_OBJECT
public:
    TTabulatorDlg(QWidget* AOwner, TAbsatz& AAbsatz, bool DelTabs);

    const TTabStopList& Stops() const { return Abs; }

    void OKBtnClick();
    void BAddClick();
    void BDeleteClick();
    void BReplaceClick();
    void LBTabClick();
    void RGTabClick();

    QListWidget* LBTab = nullptr;
    QLineEdit* ETab = nullptr;
    QGroupBox* RGTab = nullptr;
    QButtonGroup* RGTabItems = nullptr;  // ids 0 to 3
    QGroupBox* RGTyp = nullptr;
    QButtonGroup* RGTypItems = nullptr;  // ids 0 to 5
    QPushButton* BAdd = nullptr;
    QPushButton* BDelete = nullptr;
    QPushButton* BReplace = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

private:
    void BuildControls();
    QGroupBox* RadioGroup(const QString& Caption, const QStringList& Items, QButtonGroup*& Group);
    // Refills the list and selects Line without counting as a click.
    void FillList(int32_t Line);
    void Choose(QButtonGroup* Group, int32_t Item);

    TAbsatz& Absatz;
    TTabStopList Abs;
};
