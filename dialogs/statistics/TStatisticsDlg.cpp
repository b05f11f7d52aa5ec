/*
 * Builds a two-tab window of figures for one document and fills a tab's grid when that tab is
 * first shown. The tab change and check box handlers both end in CountPage, which uses Counted to
 * skip a page that is already done. Rows reach the grid through a callback while the count runs,
 * and the total row follows from the returned rows. Tab order matters: "Edited" must be tab 0 and
 * "Printed" tab 1, because the current index picks the grid, the counter and the flag in Counted.
 * Copying reads the text back out of the visible grid, so it never starts a count.
 */
#include "dialogs/statistics/TStatisticsDlg.h"

#include "core/GeneralProcs.h"
#include "platform/TAppContext.h"
#include "platform/Errors.h"
#include "platform/TClipboard.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "witnesses/statistics/TStatisticsPages.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t StatisticsHelp = 5058;
constexpr int32_t StatisticsTotalStr = 1000;
// Column c takes its title from string 1001 + c, so the titles must lie together in the string
// table, in the order of the counts.
constexpr int32_t StatisticsFirstHeaderStr = 1001;
constexpr int32_t StatisticsLabelWidth = 191;
constexpr int32_t StatisticsRowHeight = 20;
// The tab index of the "Printed" page; it holds only while BuildPrintedPage runs second in the
// constructor.
constexpr int32_t StatisticsPrintedPage = 1;

}  // namespace

// The document is kept by reference and must outlive the dialog. The first page is counted here,
// so the window opens with its figures in place.
TStatisticsDlg::TStatisticsDlg(QWidget* AOwner, TDatei& ADatei) : QDialog(AOwner), D(ADatei)
{
    setWindowTitle(tr("Statistics"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", StatisticsHelp);
    setSizeGripEnabled(true);
    // The size is set before the move because centring subtracts the middle of the dialog's own
    // rectangle. On a free area of 1920 by 1040 at the origin the middle is (959, 519), the
    // dialog's is (306, 153), and the window goes to (653, 366).
    resize(614, 307);
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    PCStat = new QTabWidget(this);
    PCStat->setObjectName(QStringLiteral("PCStat"));
    // The pages come before the layout and before the first count, which need the grids, the check
    // boxes and OKBtn to exist.
    BuildEditedPage();
    BuildPrintedPage();
    BuildButtons();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PCStat);
    // BuildButtons keeps no pointer to its button box; the box is the parent of OKBtn and is
    // reached that way.
    layout->addWidget(OKBtn->parentWidget());

    PMStat = new QMenu(this);
    MICopy = PMStat->addAction(tr("&Copy"));
    MICopy->setShortcut(QKeySequence::Copy);
    // Added to the dialog itself as well as to the menu, the action answers its shortcut anywhere
    // in the window without the menu being opened.
    MICopy->setShortcutContext(Qt::WindowShortcut);
    addAction(MICopy);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PMStat->popup(mapToGlobal(at)); });
    connect(MICopy, &QAction::triggered, this, &TStatisticsDlg::MICopyClick);

    PCStat->setCurrentWidget(TSEdited);
    // Counted by a direct call, since the tab signal is connected only afterwards. Connected
    // earlier, adding the first tab would already emit currentChanged and start a count on a
    // half-built dialog.
    CountPage();
    connect(PCStat, &QTabWidget::currentChanged, this, &TStatisticsDlg::PCStatChange);
}

void TStatisticsDlg::BuildEditedPage()
{
    TSEdited = new QWidget(PCStat);
    SGStatEdited = NewGrid(TSEdited);
    SGStatEdited->setObjectName(QStringLiteral("SGStatEdited"));
    BHidden = new QCheckBox(tr("Include H&idden"), TSEdited);
    BCommands = new QCheckBox(tr("Include &Commands"), TSEdited);
    BNoReferences = new QCheckBox(tr("Exclude &References"), TSEdited);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* box : {BHidden, BCommands, BNoReferences}) {
        boxes->addWidget(box);
        // The clicked signal comes from the user's action and not from setChecked, so setting a
        // box in code does not recount. The box already has its new state when the handler runs.
        connect(box, &QCheckBox::clicked, this, &TStatisticsDlg::BHiddenClick);
    }
    boxes->addStretch();
    auto* layout = new QVBoxLayout(TSEdited);
    layout->addWidget(SGStatEdited);
    layout->addLayout(boxes);
    PCStat->addTab(TSEdited, tr("&Edited"));
}

void TStatisticsDlg::BuildPrintedPage()
{
    TSPrinted = new QWidget(PCStat);
    SGStatPrinted = NewGrid(TSPrinted);
    SGStatPrinted->setObjectName(QStringLiteral("SGStatPrinted"));
    auto* layout = new QVBoxLayout(TSPrinted);
    layout->addWidget(SGStatPrinted);
    PCStat->addTab(TSPrinted, tr("&Printed"));
}

void TStatisticsDlg::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QDialogButtonBox::Ok);
    HelpBtn = buttons->addButton(QDialogButtonBox::Help);
    HelpBtn->setEnabled(false);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// The labels sit in the vertical header, the column titles in the
// horizontal one; the figure columns share the width left.
QTableWidget* TStatisticsDlg::NewGrid(QWidget* Page)
{
    // The grid starts without rows; AddRow makes them. Its column count is the same constant that
    // bounds the loops over titles and figures, which keeps the three in step.
    auto* grid = new QTableWidget(0, TStatisticsCounts::ColumnCount, Page);
    QStringList titles;
    for (int32_t c = 0; c < TStatisticsCounts::ColumnCount; ++c)
        titles << LoadStr(StatisticsFirstHeaderStr + c);
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->setFixedWidth(StatisticsLabelWidth);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->verticalHeader()->setDefaultSectionSize(StatisticsRowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With a contiguous selection there is at most one selected range, which is why CopyText looks
    // at the first range alone.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    return grid;
}

// Each box contributes its own flag and the flags are joined into one value. With the first and
// third box checked the result is IncludeHidden | ExcludeReferences; with none checked it is 0.
uint8_t TStatisticsDlg::HiddenState() const
{
    return uint8_t((BHidden->isChecked() ? TStatisticsCounter::IncludeHidden : 0)
                   | (BCommands->isChecked() ? TStatisticsCounter::IncludeCommands : 0)
                   | (BNoReferences->isChecked() ? TStatisticsCounter::ExcludeReferences : 0));
}

QTableWidget* TStatisticsDlg::ActiveGrid() const
{
    // An index other than 1 gives the "Edited" grid.
    return PCStat->currentIndex() == StatisticsPrintedPage ? SGStatPrinted : SGStatEdited;
}

void TStatisticsDlg::PCStatChange()
{
    CountPage();
}

// Only the flag of page 0 is cleared, because the counter for the printed text takes no options.
// The boxes sit on the "Edited" page, so that is the page CountPage then finds current.
void TStatisticsDlg::BHiddenClick()
{
    Counted[0] = false;
    CountPage();
}

// A failure ends the count: the rows counted so far stay, without a total.
void TStatisticsDlg::CountPage()
{
    const bool printed = PCStat->currentIndex() == StatisticsPrintedPage;
    if (Counted[printed ? 1 : 0])
        return;
    // Set before the count starts, so a count that fails is not tried again on each change of tab.
    // For the "Edited" page a click on a check box clears it.
    Counted[printed ? 1 : 0] = true;
    QTableWidget& grid = printed ? *SGStatPrinted : *SGStatEdited;
    grid.clearContents();
    // A recount would otherwise append its rows below the old ones, since AddRow writes after the
    // last row.
    grid.setRowCount(0);
    const TBusyGuard busy;
    // The grid is captured by reference; it belongs to the dialog and outlives this local
    // callback.
    const TStatisticsRowSink add = [&grid](const TStatisticsRow& row) { AddRow(grid, row); };
    try {
        const std::vector<TStatisticsRow> rows =
            printed ? TStatisticsPages::Printed(D, add) : TStatisticsPages::Edited(D, HiddenState(), add);
        // Reached only when the counter returns normally: an exception jumps over it, which is
        // what leaves a partial table without a total. ESilentAbort ends the count without a
        // message, EQrxError shows its text.
        AddRow(grid, {LoadStr(StatisticsTotalStr), TStatisticsPages::Total(rows)});
    } catch (const ESilentAbort&) {
    } catch (const EQrxError& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), windowTitle(),
                                               MsgBox::Ok | MsgBox::IconError);
    }
}

void TStatisticsDlg::AddRow(QTableWidget& Grid, const TStatisticsRow& Row)
{
    // The row count has to grow first, because the table ignores items set outside its range. With
    // three rows present, r is 3 and the new row is the fourth. The grid owns the label and figure
    // items from then on.
    const int r = Grid.rowCount();
    Grid.setRowCount(r + 1);
    auto* label = new QTableWidgetItem(Row.Label);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid.setVerticalHeaderItem(r, label);
    for (int32_t c = 0; c < TStatisticsCounts::ColumnCount; ++c) {
        auto* item = new QTableWidgetItem(QString::number(Row.Counts[c]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid.setItem(r, c, item);
    }
}

QString TStatisticsDlg::CopyText() const
{
    const QTableWidget& grid = *ActiveGrid();
    const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
    // Without a selection the bounds cover the whole grid. An uncounted or empty grid has bottom
    // -1, so the loop does not run and the text is empty.
    int top = 0, left = 0, bottom = grid.rowCount() - 1, right = grid.columnCount() - 1;
    if (!ranges.isEmpty()) {
        top = ranges.front().topRow();
        left = ranges.front().leftColumn();
        bottom = ranges.front().bottomRow();
        right = ranges.front().rightColumn();
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (const QTableWidgetItem* item = grid.item(r, c))
                text += item->text();
            // The TAB is added even for a cell without an item, so the columns stay aligned. Two
            // cells 12 and 7 become "12", TAB, "7", TAB, CR LF.
            text += u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// When the clipboard cannot be opened nothing is changed. Otherwise the old contents are emptied
// before the new text is set, and Close must follow each successful Open.
void TStatisticsDlg::MICopyClick()
{
    TClipboard& clipboard = TAppContext::Current().Clipboard();
    if (!clipboard.Open())
        return;
    clipboard.Empty();
    clipboard.SetData(QStringLiteral("text/plain"), CopyText().toUtf8(), false);
    clipboard.Close();
}
