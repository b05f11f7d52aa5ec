/*
 * Extends the shared item dialog with the details of each cited item: prefix, suffix, locator and
 * author mode. Selecting a row loads the item's details into the controls, and a change in a
 * control writes them all back to that item in the working copy. The two directions would trigger
 * each other, so FUpdating blocks writing during loading. Nothing reaches the field before
 * Confirm, whereas the quick insert choice is a preference stored apart from it.
 */
#include "dialogs/bibliography/TBiblioRefDlg.h"

#include "core/TPreferences.h"
#include "core/files/TQRXIniFile.h"
#include "editor/bibliography/TBiblioReference.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>

TBiblioRefDlg::TBiblioRefDlg(QWidget* Owner, TBiblioReference& Field, TBiblio& B)
    : TBiblioListThingDlg(Owner, Field, B)
{
    setWindowTitle(tr("Citation"));
    auto* form = new QFormLayout();
    EPrefix = new QLineEdit(this);
    ESuffix = new QLineEdit(this);
    ELoc = new QLineEdit(this);
    CBLocType = new QComboBox(this);
    CBLocType->addItems(TBiblioReferenceItem::LocatorLabels());
    auto* locator = new QHBoxLayout();
    locator->addWidget(CBLocType);
    locator->addWidget(ELoc);
    form->addRow(tr("&Prefix"), EPrefix);
    form->addRow(tr("&Suffix"), ESuffix);
    auto* locatorLabel = new QLabel(tr("&Locator"), this);
    locatorLabel->setBuddy(ELoc);
    form->addRow(locatorLabel, locator);
    Extra()->addLayout(form);

    RGAuthor = new QGroupBox(tr("Author"), this);
    auto* authorRow = new QHBoxLayout(RGAuthor);
    RBNormal = new QRadioButton(tr("Normal"), RGAuthor);
    RBSuppress = new QRadioButton(tr("Suppress"), RGAuthor);
    RBOnly = new QRadioButton(tr("Only"), RGAuthor);
    // The group gives the three buttons one common buttonClicked signal, which a click by the user
    // sends but setChecked does not.
    auto* authorGroup = new QButtonGroup(RGAuthor);
    for (QRadioButton* b : {RBNormal, RBSuppress, RBOnly}) {
        authorRow->addWidget(b);
        authorGroup->addButton(b);
    }
    Extra()->addWidget(RGAuthor);

    auto* row = new QHBoxLayout();
    BAdd = new QPushButton(tr("&Add"), this);
    AAdd = new QAction(tr("Add"), this);
    addAction(AAdd);
    BUp = new QPushButton(tr("Up"), this);
    BDown = new QPushButton(tr("Down"), this);
    BUnsorted = new QCheckBox(tr("&Unsorted"), this);
    BQuickInsert = new QCheckBox(tr("Quick Insert"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{BAdd, BUp, BDown, BUnsorted, BQuickInsert})
        row->addWidget(w);
    Extra()->addLayout(row);

    // Quick Insert comes from the preferences, Unsorted from the citation itself.
    BQuickInsert->setChecked(Preferences().BiblioQuickReferences);
    BUnsorted->setChecked(Copy().Properties.unsorted);
    // textChanged also fires for setText, so loading an item reaches WriteBack too and has to be
    // held off there.
    for (QLineEdit* edit : {EPrefix, ESuffix, ELoc})
        connect(edit, &QLineEdit::textChanged, this, [this] { WriteBack(); });
    connect(CBLocType, &QComboBox::currentIndexChanged, this, [this] { WriteBack(); });
    connect(authorGroup, &QButtonGroup::buttonClicked, this, [this] { WriteBack(); });
    connect(BUp, &QPushButton::clicked, this, [this] { MoveItem(true); });
    connect(BDown, &QPushButton::clicked, this, [this] { MoveItem(false); });
    for (QCheckBox* box : {BUnsorted, BQuickInsert})
        connect(box, &QCheckBox::clicked, this, [this] { Copy().Properties.unsorted = BUnsorted->isChecked(); });
    // The choice of quick citations holds whatever OK does next.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // Runs after the base class's OK handler, which was connected first. Accepting merely
        // hides the dialog, so the check box can still be read; the value goes into the running
        // preferences and the stored settings.
        Preferences().BiblioQuickReferences = BQuickInsert->isChecked();
        Settings().WriteBool(QStringLiteral("Preferences"), QStringLiteral("BiblioQuickReferences"),
                             BQuickInsert->isChecked());
    });
    auto showSearch = [this] {
        ShowSearch();
        Search();
    };
    connect(BAdd, &QPushButton::clicked, this, showSearch);
    connect(AAdd, &QAction::triggered, this, showSearch);
    if (LBItems->count() > 0)
        LBItems->setCurrentRow(0);
    // Needed when the list is empty: no row change is signalled then, and this call disables the
    // detail controls.
    ItemSelected();
}

bool TBiblioRefDlg::Execute(TBiblioReference& Field, TBiblio& B)
{
    TBiblioRefDlg dialog(QApplication::activeWindow(), Field, B);
    return dialog.exec() == QDialog::Accepted;
}

TBiblioReference& TBiblioRefDlg::Copy() const
{
    // Relies on the clone of a citation being a citation too; the constructor accepts no other
    // kind of field.
    return static_cast<TBiblioReference&>(*R);
}

TBiblioReferenceItem* TBiblioRefDlg::SelectedItem() const
{
    // The row is -1 when nothing is selected, and both callers check the result for null.
    return Copy().Item(LBItems->currentRow());
}

// A new citation starts with the search.
void TBiblioRefDlg::showEvent(QShowEvent* event)
{
    TBiblioListThingDlg::showEvent(event);
    // The test of the working copy keeps existing citations on their item list, and the second
    // test leaves a search alone that is already open.
    if (Copy().GetCount() == 0 && !SearchShown()) {
        ShowSearch();
        Search();
    }
}

void TBiblioRefDlg::ItemSelected()
{
    if (EPrefix == nullptr)
        return;  // called while the base builds its list
    const TBiblioReferenceItem* item = SelectedItem();
    // Without the flag, setting the prefix would at once write the previous item's suffix and
    // locator, still in the controls, into the newly selected item. Without an item the controls
    // are emptied, set to the page locator and Normal, and disabled. If an item has both author
    // flags, Suppress is shown.
    FUpdating = true;
    EPrefix->setText(item ? item->Prefix : QString());
    ESuffix->setText(item ? item->Suffix : QString());
    ELoc->setText(item ? item->Loc : QString());
    CBLocType->setCurrentIndex(item ? item->LocType : TBiblioReferenceItem::PageLocator);
    (item == nullptr || (!item->suppressAuthor && !item->authorOnly) ? RBNormal
     : item->suppressAuthor                                           ? RBSuppress
                                                                      : RBOnly)
        ->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{EPrefix, ESuffix, ELoc, CBLocType, RGAuthor})
        w->setEnabled(item != nullptr);
    FUpdating = false;
}

void TBiblioRefDlg::WriteBack()
{
    TBiblioReferenceItem* item = SelectedItem();
    if (FUpdating || item == nullptr)
        return;
    item->Prefix = EPrefix->text();
    item->Suffix = ESuffix->text();
    item->Loc = ELoc->text();
    // A combo box without a selection reports -1, which would become 255 in the unsigned byte; it
    // is stored as 0 instead.
    item->LocType = uint8_t(std::max(CBLocType->currentIndex(), 0));
    // The radio buttons exclude each other, so at most one of the two flags is written as true,
    // and Normal clears both.
    item->suppressAuthor = RBSuppress->isChecked();
    item->authorOnly = RBOnly->isChecked();
}

void TBiblioRefDlg::MoveItem(bool up)
{
    const int32_t row = LBItems->currentRow();
    // A move the working copy refuses leaves the list and the selection as they are.
    if (!(up ? Copy().ItemUp(row) : Copy().ItemDown(row)))
        return;
    // The selection moves before the rebuild because FillItems keeps the row number: an item moved
    // up from row 2 is selected at row 1, and its caption follows when the list is filled again.
    LBItems->setCurrentRow(up ? row - 1 : row + 1);
    FillItems();
}

// A citation without items is not made.
void TBiblioRefDlg::Confirm()
{
    if (Copy().GetCount() == 0) {
        // Closes as cancelled and leaves the field untouched, so Execute returns false. The
        // dialog's own reject could stop at closing the search.
        QDialog::reject();
        return;
    }
    TBiblioListThingDlg::Confirm();
}
