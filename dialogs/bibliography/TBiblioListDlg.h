#pragma once

#include "dialogs/bibliography/TBiblioListThingDlg.h"

class TBiblioList;

// "Bibliography": the keys a bibliography list names besides the cited
// items, chosen one by one through the search or all at once in "Select
// Bibliography Items".
class TBiblioListDlg : public TBiblioListThingDlg {
public:
    TBiblioListDlg(QWidget* Owner, TBiblioList& Field, TBiblio& B);

    // Shows the dialog for the field; true when it closed with OK.
    static bool Execute(TBiblioList& Field, TBiblio& B);

    // The mass selection on the working copy ends this dialog the same way.
    void MassSelect();

    QPushButton* BMassSelect = nullptr;

protected:
    bool DownOpensSearch() const override;
};
