/*
 * Runs an item list and an incremental search side by side on a clone of the field. Keys pass
 * through the event filter to one handler for each widget; typing in the item list opens the
 * search, and taking a result adds its key to the clone and rebuilds the list. Search results
 * carry a number from which TakeResult finds the item again, so Search and TakeResult must agree
 * on its coding. The field changes in Confirm, while a cancelled dialog drops the clone.
 */
#include "dialogs/bibliography/TBiblioListThingDlg.h"

#include "dialogs/launchers/DialogButtons.h"
#include "editor/bibliography/TBiblioListThing.h"
#include "platform/TAppContext.h"
#include "reference/biblio/TBiblio.h"
#include "reference/biblio/sources/TBiblioSource.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Source items store their own index, 0 and up, so the two ranges cannot meet. Used item 3 is
// stored as -5 and read back as -2 - (-5) = 3.
constexpr int32_t ListThingDlgFirstUsed = -2;  // result object of used item i: -2 - i

// The words must already be in upper case. They match as parts of the caption in any order, and an
// empty list matches every caption.
bool ListThingDlgCaptionHolds(const QString& caption, const QStringList& words)
{
    const QString upper = caption.toUpper();
    for (const QString& word : words)
        if (!upper.contains(word))
            return false;
    return true;
}

}  // namespace

TBiblioListThingDlg::TBiblioListThingDlg(QWidget* Owner, TBiblioListThing& Field, TBiblio& B)
    : QDialog(Owner), Ref(Field), Bib(B)
{
    std::unique_ptr<TTextObject> clone = Field.Clone();
    // The clone gives up ownership only after the cast has succeeded; without the release two
    // pointers would delete the same object.
    R.reset(dynamic_cast<TBiblioListThing*>(clone.get()));
    if (R)
        clone.release();
    auto* layout = new QVBoxLayout(this);
    LBItems = new QListWidget(this);
    EPopup = new QLineEdit(this);
    LBPopup = new QListWidget(this);
    layout->addWidget(LBItems);
    layout->addWidget(EPopup);
    layout->addWidget(LBPopup);
    FExtra = new QVBoxLayout();
    layout->addLayout(FExtra);
    auto* row = new QHBoxLayout();
    BRefresh = new QPushButton(tr("&Refresh"), this);
    BRefresh->setToolTip(tr("Retrieves the latest version of the bibliography"));
    ARefresh = new QAction(tr("Refresh items"), this);
    addAction(ARefresh);
    row->addWidget(BRefresh);
    row->addStretch();
    row->addWidget(AddOkCancelHelp(this, OKBtn, CancelBtn, HelpBtn));
    layout->addLayout(row);
    EPopup->hide();
    LBPopup->hide();
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(BRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(ARefresh, &QAction::triggered, this, [this] { Refresh(); });
    connect(LBItems, &QListWidget::currentRowChanged, this, [this] { ItemSelected(); });
    // textEdited reports typing by the user but not setText, so the key handlers that set the text
    // call Search or HideSearch themselves.
    connect(EPopup, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty())
            HideSearch();
        else
            Search();
    });
    connect(LBPopup, &QListWidget::itemDoubleClicked, this, [this] { TakeResult(); });
    for (QWidget* w : {static_cast<QWidget*>(LBItems), static_cast<QWidget*>(EPopup), static_cast<QWidget*>(LBPopup)})
        w->installEventFilter(this);
    // During this constructor the virtual ItemSelected still resolves to the empty base version. A
    // derived dialog has to call it again once its own controls exist.
    FillItems();
}

// Defined here because the unique_ptr needs the complete type of the working copy to delete it.
TBiblioListThingDlg::~TBiblioListThingDlg() = default;

void TBiblioListThingDlg::FillItems()
{
    const int32_t selected = LBItems->currentRow();
    // Clearing and filling would otherwise report row changes while the list is half built;
    // ItemSelected is called once at the end instead.
    const QSignalBlocker quiet(LBItems);
    LBItems->clear();
    for (int32_t i = 0; i < R->GetCount(); ++i) {
        auto* entry = new QListWidgetItem(Bib.GetItemCaption(R->GetItemKey(i)), LBItems);
        entry->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(R->GetItemAsObject(i))));
    }
    // Keeps the row number, not the item. Deleting the last of three items leaves row 2 selected
    // with two entries, so row 1 is taken; an empty list gives -1.
    LBItems->setCurrentRow(std::min(selected, LBItems->count() - 1));
    ItemSelected();
}

// Used items first; the source's items (loaded now) follow within the time
// limit, so that a large library cannot stall the typing.
void TBiblioListThingDlg::Search()
{
    const QString text = EPopup->text();
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words)
        word = word.toUpper();
    LBPopup->clear();
    for (int32_t i = 0; i < Bib.UsedItemCount(); ++i) {
        const QString caption = Bib.UsedItem(i).Caption();
        if (ListThingDlgCaptionHolds(caption, words))
            (new QListWidgetItem(caption, LBPopup))->setData(Qt::UserRole, ListThingDlgFirstUsed - i);
    }
    // The whole source is listed only when nothing is typed and there are no used items to offer.
    // With used items and an empty edit, just those appear.
    const bool filtered = !words.isEmpty() || Bib.UsedItemCount() > 0;
    TBiblioSource& source = Bib.Src();
    const int32_t count = source.GetItemCount();
    TClock& clock = TAppContext::Current().Clock();
    const uint64_t start = clock.GetTickCount64();
    for (int32_t j = 0; j < count; ++j) {
        // Checked before each item, so results found up to then stay listed, and one slow item can
        // still exceed the limit.
        if (clock.GetTickCount64() - start > SourceSearchLimitMs)
            break;
        const TBiblioItemData* item = source.GetItem(j);
        if (item == nullptr)
            continue;
        const QString caption = item->Caption();
        if (!filtered || (!text.isEmpty() && ListThingDlgCaptionHolds(caption, words)))
            (new QListWidgetItem(caption, LBPopup))->setData(Qt::UserRole, j);
    }
    LBPopup->show();
}

void TBiblioListThingDlg::ShowSearch()
{
    // Shows the edit alone; the result list appears with Search, which callers run next. OK stops
    // being the default button so that Enter belongs to the search until HideSearch restores it.
    EPopup->show();
    OKBtn->setDefault(false);
    EPopup->setFocus();
}

void TBiblioListThingDlg::HideSearch()
{
    EPopup->hide();
    LBPopup->hide();
    OKBtn->setDefault(true);
    LBItems->setFocus();
}

bool TBiblioListThingDlg::SearchShown() const
{
    // isHidden tells whether the list itself was hidden, so the answer also holds before the
    // dialog is on screen, when isVisible would be false.
    return !LBPopup->isHidden();
}

void TBiblioListThingDlg::TakeResult()
{
    const QListWidgetItem* result = LBPopup->currentItem();
    if (result == nullptr)
        return;
    const int32_t object = result->data(Qt::UserRole).toInt();
    QString key;
    // Anything from -2 down is a used item: -4 gives index 2. Other numbers go to the source, and
    // if it returns no item, nothing is added and the search stays open.
    if (object <= ListThingDlgFirstUsed) {
        key = Bib.UsedItem(ListThingDlgFirstUsed - object).Key;
    } else if (const TBiblioItemData* item = Bib.Src().GetItem(object)) {
        key = item->Key;
    } else {
        return;
    }
    R->AddItem(key);
    EPopup->clear();
    HideSearch();
    FillItems();
    LBItems->setCurrentRow(LBItems->count() - 1);
    // setCurrentRow signals only a change of row, so the direct call makes sure the derived
    // controls follow the new selection.
    ItemSelected();
}

void TBiblioListThingDlg::Refresh()
{
    // Captions may differ after the refresh, so the item list is rebuilt and a typed search is run
    // again.
    Bib.RefreshAskItems();
    FillItems();
    if (EPopup->text().isEmpty())
        HideSearch();
    else
        Search();
}

void TBiblioListThingDlg::OKBtnClick()
{
    // While results are shown, OK takes the highlighted one and the dialog stays open; the next
    // press confirms.
    if (SearchShown()) {
        TakeResult();
        return;
    }
    Confirm();
}

void TBiblioListThingDlg::Confirm()
{
    Ref.Assign(*R);
    accept();
}

void TBiblioListThingDlg::reject()
{
    // The first Escape or Cancel closes the search, the second the dialog. The edit is tested too,
    // since it can be open without the result list.
    if (SearchShown() || !EPopup->isHidden()) {
        HideSearch();
        return;
    }
    QDialog::reject();
}

bool TBiblioListThingDlg::DownOpensSearch() const
{
    // True for an empty list as well: the current row is -1 and the count less one is also -1.
    return LBItems->currentRow() == LBItems->count() - 1;
}

bool TBiblioListThingDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A handler returning true consumes the key; false lets the widget treat it as usual.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto& key = static_cast<QKeyEvent&>(*event);
    if (watched == LBItems)
        return ItemsKey(key);
    if (watched == EPopup)
        return SearchKey(key);
    if (watched == LBPopup)
        return ResultsKey(key);
    return QDialog::eventFilter(watched, event);
}

bool TBiblioListThingDlg::ItemsKey(QKeyEvent& key)
{
    // Left to Qt so that the Alt shortcuts of the buttons keep working from the list.
    if (key.modifiers() & Qt::AltModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        R->DeleteItem(LBItems->currentRow());
        FillItems();
        return true;
    case Qt::Key_Space:
        ShowSearch();
        Search();
        return true;
    case Qt::Key_Down:
        if (!DownOpensSearch())
            return false;
        ShowSearch();
        Search();
        return true;
    default: break;
    }
    const QString typed = key.text();
    // Arrow keys carry no text and Ctrl combinations give control characters, so both stay with
    // the list. A printable character replaces any earlier search text and starts a new search.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    EPopup->setText(typed);
    ShowSearch();
    EPopup->setCursorPosition(int(typed.size()));
    Search();
    return true;
}

// Enter in the edit takes the highlighted result as Enter in the results
// does, whichever it is, and refills the item list: two ways of taking a
// result that behaved differently would surprise.
bool TBiblioListThingDlg::SearchKey(QKeyEvent& key)
{
    if (key.modifiers() & Qt::AltModifier)
        return true;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Deleting within the text is left to the edit, whose textEdited signal updates the
        // search; in an empty edit the key closes the search.
        if (!EPopup->text().isEmpty())
            return false;
        HideSearch();
        return true;
    case Qt::Key_Escape: HideSearch(); return true;
    case Qt::Key_Down:
        if (!SearchShown() || LBPopup->count() == 0)
            return false;
        // Entering the results needs a current row, or Enter there would have nothing to take.
        if (LBPopup->currentRow() < 0)
            LBPopup->setCurrentRow(0);
        LBPopup->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (SearchShown())
            TakeResult();
        // Consumed even without results, so that Enter does not travel on to the dialog.
        return true;
    default: return false;
    }
}

bool TBiblioListThingDlg::ResultsKey(QKeyEvent& key)
{
    if (key.modifiers() & Qt::AltModifier)
        return true;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: TakeResult(); return true;
    case Qt::Key_Escape: HideSearch(); return true;
    case Qt::Key_Backspace: {
        // The focus stays in the results while the text is edited from here. "smi" becomes "sm"
        // and is searched again; removing the last character closes the search.
        QString text = EPopup->text();
        text.chop(1);
        EPopup->setText(text);
        if (text.isEmpty())
            HideSearch();
        else
            Search();
        return true;
    }
    default: break;
    }
    const QString typed = key.text();
    // Navigation keys have no text and control characters lie below 32, so the list handles them;
    // a space is 32 and joins the search text.
    if (typed.isEmpty() || typed.at(0).unicode() < 32)
        return false;
    EPopup->setText(EPopup->text() + typed);
    Search();
    return true;
}
