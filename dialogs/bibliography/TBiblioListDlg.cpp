/*
 * Adds a mass selection to the shared item dialog for a bibliography list. Both ways of choosing
 * work on the same copy of the field, which reaches the field itself through the inherited
 * Confirm.
 */
#include "dialogs/bibliography/TBiblioListDlg.h"

#include "dialogs/bibliography/TBiblioSelectDlg.h"
#include "editor/bibliography/TBiblioList.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TBiblioListDlg::TBiblioListDlg(QWidget* Owner, TBiblioList& Field, TBiblio& B) : TBiblioListThingDlg(Owner, Field, B)
{
    setWindowTitle(tr("Bibliography"));
    Extra()->addWidget(new QLabel(tr("Enter additional items by typing keywords and selecting:"), this));
    BMassSelect = new QPushButton(tr("&Mass Select"), this);
    Extra()->addWidget(BMassSelect);
    connect(BMassSelect, &QPushButton::clicked, this, [this] { MassSelect(); });
}

bool TBiblioListDlg::Execute(TBiblioList& Field, TBiblio& B)
{
    TBiblioListDlg dialog(QApplication::activeWindow(), Field, B);
    return dialog.exec() == QDialog::Accepted;
}

void TBiblioListDlg::MassSelect()
{
    // The selection edits the working copy directly. Cancelling it calls QDialog::reject by name,
    // because the inherited reject would merely close an open search and leave this dialog
    // standing.
    TBiblioSelectDlg select(this, *R, Bib);
    if (select.exec() == QDialog::Accepted)
        Confirm();
    else
        QDialog::reject();
}

// With more than one item Down only moves through them.
bool TBiblioListDlg::DownOpensSearch() const
{
    return LBItems->count() <= 1 && TBiblioListThingDlg::DownOpensSearch();
}
