#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TBiblio;
class TBiblioListThing;

// "Select Bibliography Items": every item of the bibliography's source as
// a check list, checked where the field names it. OK adds the checked
// items to the field; unchecking removes nothing.
class TBiblioSelectDlg : public QDialog {
public:
    TBiblioSelectDlg(QWidget* Owner, TBiblioListThing& Field, TBiblio& B);

    void FillList();
    void CheckAll(bool checked);
    void Refresh();
    void OKBtnClick();

    QListWidget* LBBib = nullptr;
    QPushButton* BAll = nullptr;
    QPushButton* BNone = nullptr;
    QPushButton* BRefresh = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TBiblioListThing& FField;
    TBiblio& FBib;
};
