/*
 * Shows sigla as list rows and turns the selection into flags, where a flag's index is both the
 * row and the position in Sigla. The constructor fills the list, accept() writes the flags, and
 * ExecuteSiglaChoiceDlg runs the dialog on a working copy, so the caller's vector changes only
 * after a usable choice.
 */
#include "dialogs/sigla/TSiglaChoiceDlg.h"

#include "core/witnesses/TSiglum.h"
#include "dialogs/launchers/RunModal.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

TSiglaChoiceDlg::TSiglaChoiceDlg(QWidget* Owner, const std::vector<TSiglum>& Sigla, std::vector<uint8_t>& Chosen)
    : QDialog(Owner), FChosen(Chosen), FList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Insert Sigla"));
    setObjectName(QStringLiteral("SiglaChoiceDlg"));
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const TSiglum& siglum : Sigla) {
        QString row = siglum.ListBoxText();
        if (!siglum.Comments.isEmpty())
            row += QStringLiteral("  ") + siglum.Comments;
        FList->addItem(row);
    }
    if (FList->count() > 0)
        FList->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so OK and a double click both reach the override below, which
    // fills the flags before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList);
    layout->addWidget(buttons);
}

void TSiglaChoiceDlg::accept()
{
    // The flags are reset first: with four rows and rows 0 and 2 selected the result is 1, 0, 1,
    // 0.
    FChosen.assign(size_t(FList->count()), 0);
    for (const QListWidgetItem* item : FList->selectedItems())
        FChosen[size_t(FList->row(item))] = 1;
    QDialog::accept();
}

bool ExecuteSiglaChoiceDlg(QWidget* Owner, const std::vector<TSiglum>& Sigla, std::vector<uint8_t>& Chosen)
{
    std::vector<uint8_t> chosen = Chosen;
    if (!RunModal<TSiglaChoiceDlg>(Owner, Sigla, chosen))
        return false;
    // OK without a selected row counts as a cancel and leaves Chosen unchanged.
    if (std::find(chosen.begin(), chosen.end(), 1) == chosen.end())
        return false;
    Chosen = chosen;
    return true;
}
