#pragma once

#include "dialogs/bibliography/TBiblioListThingDlg.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class TBiblioReference;
class TBiblioReferenceItem;

// "Citation": the items of a citation in order, each with its locator and
// label, prefix, suffix and author mode; whether the processor may sort
// them, and whether citations are made quickly without it.
class TBiblioRefDlg : public TBiblioListThingDlg {
public:
    TBiblioRefDlg(QWidget* Owner, TBiblioReference& Field, TBiblio& B);

    // Shows the dialog for the field; true when it closed with OK.
    static bool Execute(TBiblioReference& Field, TBiblio& B);

    void MoveItem(bool up);

    QLineEdit* EPrefix = nullptr;
    QLineEdit* ESuffix = nullptr;
    QLineEdit* ELoc = nullptr;
    QComboBox* CBLocType = nullptr;
    QGroupBox* RGAuthor = nullptr;
    QRadioButton* RBNormal = nullptr;
    QRadioButton* RBSuppress = nullptr;
    QRadioButton* RBOnly = nullptr;
    QPushButton* BUp = nullptr;
    QPushButton* BDown = nullptr;
    QCheckBox* BUnsorted = nullptr;
    QCheckBox* BQuickInsert = nullptr;
    QPushButton* BAdd = nullptr;
    QAction* AAdd = nullptr;

protected:
    void ItemSelected() override;
    void Confirm() override;
    void showEvent(QShowEvent* event) override;

private:
    TBiblioReference& Copy() const;
    TBiblioReferenceItem* SelectedItem() const;
    void WriteBack();

    bool FUpdating = false;  // the controls are being filled: no write-back
};
