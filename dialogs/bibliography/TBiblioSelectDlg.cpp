/*
 * Shows a bibliography's source as a check list and passes the checked keys to the field on OK.
 * FillList builds the rows and stores each item's key in Qt::UserRole; OKBtnClick reads the keys
 * back from there, so captions are for display alone. Until OK the field is read, not written.
 * Refresh reloads the bibliography and then fills the list anew.
 */
#include "dialogs/bibliography/TBiblioSelectDlg.h"

#include "dialogs/launchers/DialogButtons.h"
#include "editor/bibliography/TBiblioListThing.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSource.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TBiblioSelectDlg::TBiblioSelectDlg(QWidget* Owner, TBiblioListThing& Field, TBiblio& B)
    : QDialog(Owner), FField(Field), FBib(B)
{
    setWindowTitle(tr("Select Bibliography Items"));
    auto* layout = new QVBoxLayout(this);
    LBBib = new QListWidget(this);
    layout->addWidget(LBBib);
    auto* row = new QHBoxLayout();
    BAll = new QPushButton(tr("All"), this);
    BNone = new QPushButton(tr("None"), this);
    BRefresh = new QPushButton(tr("&Refresh"), this);
    BRefresh->setToolTip(tr("Retrieves the latest version of the bibliography"));
    for (QPushButton* b : {BAll, BNone, BRefresh})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn));
    layout->addLayout(row);
    // Key presses go to the widget with the focus, so the filter sits on the list as well as on
    // its viewport.
    LBBib->viewport()->installEventFilter(this);
    LBBib->installEventFilter(this);
    connect(BAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(BNone, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(BRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(LBBib, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    FillList();
}

// Check states are taken from the field, not from the old rows, so a refill drops ticks that OK
// has not yet stored.
void TBiblioSelectDlg::FillList()
{
    LBBib->clear();
    TBiblioSource& source = FBib.Src();
    for (int32_t i = 0; i < source.GetItemCount(); ++i) {
        const TBiblioItemData* item = source.GetItem(i);
        // A skipped entry makes row numbers differ from source indexes; rows are identified by
        // key.
        if (item == nullptr)
            continue;
        auto* entry = new QListWidgetItem(FBib.GetItemCaption(item->Key), LBBib);
        entry->setData(Qt::UserRole, item->Key);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(FField.GetItemIndex(item->Key) >= 0 ? Qt::Checked : Qt::Unchecked);
    }
}

void TBiblioSelectDlg::CheckAll(bool checked)
{
    for (int i = 0; i < LBBib->count(); ++i)
        LBBib->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TBiblioSelectDlg::Refresh()
{
    FBib.RefreshAskItems();
    FillList();
}

void TBiblioSelectDlg::OKBtnClick()
{
    for (int i = 0; i < LBBib->count(); ++i)
        if (LBBib->item(i)->checkState() == Qt::Checked)
            FField.AddItem(LBBib->item(i)->data(Qt::UserRole).toString());
    accept();
}

// Space moves nothing in and out: only a double click or the box toggles.
bool TBiblioSelectDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key before QListWidget can toggle the current row's check box
    // with it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
        return true;
    return QDialog::eventFilter(watched, event);
}
