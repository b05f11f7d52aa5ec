/*
 * Edits one search for sigla, as list selections and as text, with one page for what is to be
 * found and one for what is not. LoadSearch fills the controls and StoreSearch writes them back;
 * Find and Count store first and then send a command through the callback, so the search is in
 * place when the command arrives. The sigla marks and the manuscripts flag live in the document D,
 * which must outlive the window, while the text goes to the data behind FindMssData. A QPointer
 * holds the window made last and turns null when that is destroyed.
 */
#include "editor/sigla/TFindSiglaWnd.h"

#include "core/search/FindReplData.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/sigla/TSiglumItemDelegate.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/textops/SearchUntil.h"
#include "witnesses/sigla/SiglaSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t FindSiglaColumns = 8;

QPointer<TFindSiglaWnd>& TheFindSiglaWnd()
{
    static QPointer<TFindSiglaWnd> window;
    return window;
}

}  // namespace

TFindSiglaWnd::TFindSiglaWnd(QWidget* owner, TDatei& ADatei, TSend send, std::function<void()> setSearchUntil)
    : QDialog(owner), D(ADatei), FSend(std::move(send))
{
    setObjectName(QStringLiteral("FindSiglaWnd"));
    setWindowTitle(QStringLiteral("Find Sigla"));
    TheFindSiglaWnd() = this;
    if (setSearchUntil)
        setSearchUntil();
    BuildControls();
    LoadSearch();
    // With the whole text selected, the first key typed replaces the old search.
    FindMss->selectAll();
    FindNotMss->selectAll();
    Pages->setCurrentIndex(0);
}

TFindSiglaWnd::~TFindSiglaWnd() = default;

TFindSiglaWnd* TFindSiglaWnd::Current()
{
    return TheFindSiglaWnd().data();
}

QListWidget* TFindSiglaWnd::SiglaList(QWidget* page, const char* name)
{
    auto* list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    const int32_t rowHeight = QFontMetrics(QApplication::font("QMenu")).height() + 4;
    // The drawing takes the point size as the cell height in pixels.
    QFont font = list->font();
    font.setPointSize(rowHeight);
    list->setFont(font);
    // The format is handed over as a function, so a replaced D.Format is found the next time the
    // delegate calls it.
    list->setItemDelegate(new TSiglumItemDelegate(
        *list, [this] { return D.Format.get(); }, [] { return 0; }, rowHeight));
    // 480 / 8 gives cells 60 pixels wide, whatever the length of a siglum.
    list->setGridSize(QSize(480 / FindSiglaColumns, rowHeight));
    list->setMinimumWidth(480);
    return list;
}

void TFindSiglaWnd::BuildControls()
{
    Pages = new QTabWidget(this);
    auto* findPage = new QWidget(Pages);
    auto* notPage = new QWidget(Pages);
    LBFindSigla = SiglaList(findPage, "LBFindSigla");
    LBFindNotSigla = SiglaList(notPage, "LBFindNotSigla");
    FindMss = new QPlainTextEdit(findPage);
    FindMss->setObjectName(QStringLiteral("FindMss"));
    FindNotMss = new QPlainTextEdit(notPage);
    FindNotMss->setObjectName(QStringLiteral("FindNotMss"));
    for (auto [page, list, memo] : {std::tuple{findPage, LBFindSigla, FindMss},
                                    std::tuple{notPage, LBFindNotSigla, FindNotMss}}) {
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(list, 1);
        memo->setMaximumHeight(60);
        layout->addWidget(memo);
    }
    Pages->addTab(findPage, QStringLiteral("F&ind"));
    Pages->addTab(notPage, QStringLiteral("Where &Not"));

    BFindNext = new QPushButton(QStringLiteral("&Find"), this);
    BFindNext->setDefault(true);
    BCount = new QPushButton(QStringLiteral("C&ount"), this);
    BEditSigla = new QPushButton(QStringLiteral("&Edit Sigla"), this);
    BAllMss = new QCheckBox(QStringLiteral("&All Manuscripts"), this);
    BClearSelection = new QPushButton(QStringLiteral("&Clear Selection"), this);
    BFlip = new QPushButton(QStringLiteral("E&xchange"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // An auto-default button would become the default while it has the focus and take Enter away
    // from Find.
    for (QPushButton* b : {BCount, BEditSigla, BClearSelection, BFlip, cancel})
        b->setAutoDefault(false);
    auto* side = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BFindNext, BCount, BEditSigla, BAllMss, BClearSelection, BFlip})
        side->addWidget(w);
    side->addStretch();
    side->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(side);

    connect(BFindNext, &QPushButton::clicked, this, &TFindSiglaWnd::BFindNextClick);
    connect(BCount, &QPushButton::clicked, this, &TFindSiglaWnd::BCountClick);
    connect(BEditSigla, &QPushButton::clicked, this, &TFindSiglaWnd::BEditSiglaClick);
    connect(BClearSelection, &QPushButton::clicked, this, &TFindSiglaWnd::BClearSelectionClick);
    connect(BFlip, &QPushButton::clicked, this, &TFindSiglaWnd::BFlipClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<uint8_t> TFindSiglaWnd::SelectionOf(const QListWidget& list)
{
    std::vector<uint8_t> rows(size_t(list.count()), 0);
    for (int32_t i = 0; i < list.count(); ++i)
        rows[size_t(i)] = list.item(i)->isSelected() ? 1 : 0;
    return rows;
}

void TFindSiglaWnd::Select(QListWidget& list, const std::vector<uint8_t>& rows)
{
    // Rows beyond the end of the vector are deselected: for five rows and {1, 0, 1}, rows 0 and 2
    // are selected and 1, 3 and 4 are not.
    for (int32_t i = 0; i < list.count(); ++i)
        list.item(i)->setSelected(i < int32_t(rows.size()) && rows[size_t(i)] != 0);
}

void TFindSiglaWnd::FillLists()
{
    for (QListWidget* list : {LBFindSigla, LBFindNotSigla}) {
        list->clear();
        // One row for each siglum in the order of Sigla, since selections and marks are matched by
        // row number.
        for (const TSiglum& sig : D.Format->Sigla)
            list->addItem(sig.ListBoxText());
    }
}

void TFindSiglaWnd::ShowMemos()
{
    FindMss->setPlainText(MsArrayToText(FindMssData().Present));
    FindNotMss->setPlainText(MsArrayToText(FindMssData().Absent));
}

void TFindSiglaWnd::LoadSearch()
{
    // Filling clears the lists and with them the selection, so it comes before the marks. Mark 1
    // belongs to the first list, 2 to the second.
    FillLists();
    Select(*LBFindSigla, MarkedSigla(*D.Format, 1));
    Select(*LBFindNotSigla, MarkedSigla(*D.Format, 2));
    ShowMemos();
    BAllMss->setChecked(!D.FindSiglaAusnahmen);
}

void TFindSiglaWnd::StoreSearch()
{
    D.FindSiglaAusnahmen = !BAllMss->isChecked();
    StoreFindMss(FindMssData(), FindMss->toPlainText(), FindNotMss->toPlainText());
    StoreSiglaMarks(*D.Format, SelectionOf(*LBFindSigla), SelectionOf(*LBFindNotSigla));
}

void TFindSiglaWnd::BFindNextClick()
{
    StoreSearch();
    // Sent while the window is still open: accept() hides it, and changeEvent resets SearchUntil
    // once the window is no longer active.
    if (FSend)
        FSend(FindSiglaAgain);
    accept();
}

void TFindSiglaWnd::BCountClick()
{
    StoreSearch();
    if (FSend)
        FSend(CountConstellations);
}

void TFindSiglaWnd::BEditSiglaClick()
{
    // Stored first, because LoadSearch rebuilds both lists afterwards, whatever the dialog did,
    // and selections and text not yet stored would be lost.
    StoreSearch();
    ExecuteSiglaEditDlg(this, *D.Format, true);
    LoadSearch();
}

void TFindSiglaWnd::BClearSelectionClick()
{
    // Only the list on the page shown is cleared; the other list and both texts stay.
    QListWidget* shown = Pages->currentIndex() == 0 ? LBFindSigla : LBFindNotSigla;
    shown->clearSelection();
}

// The sigla marks follow only with the next Find or Count.
void TFindSiglaWnd::BFlipClick()
{
    // Copied before the first list is overwritten. With rows 0 and 2 selected on the first page
    // and row 1 on the second, the first ends with row 1 and the second with 0 and 2.
    const std::vector<uint8_t> find = SelectionOf(*LBFindSigla);
    Select(*LBFindSigla, SelectionOf(*LBFindNotSigla));
    Select(*LBFindNotSigla, find);
    TFindMssData& data = FindMssData();
    // The typed text has to be stored before the swap, or ShowMemos would bring back the older
    // data, exchanged.
    StoreFindMss(data, FindMss->toPlainText(), FindNotMss->toPlainText());
    std::swap(data.Present, data.Absent);
    ShowMemos();
}

// Leaving the window lifts the bound of the search.
void TFindSiglaWnd::changeEvent(QEvent* event)
{
    // Gaining the activation raises the same event, hence the second test.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        ::SearchUntil() = -1;
    QDialog::changeEvent(event);
}
