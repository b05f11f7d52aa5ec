/*
 * Fills a small grid from RegExRanges and turns the chosen row into a replacement reference, sent
 * as a command. ShowRegExGroups finds or makes the one window and calls UpdateContent, which
 * closes, hides or refills it by the number of ranges. A row's index is also its group number, so
 * the menu actions need only the current row when they reach InsertGroup. The grid's text is for
 * display: the delegate shortens it while painting, and only the reference is sent.
 */
#include "editor/search/TFrmRegExGroups.h"

#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/search/RegExRanges.h"
#include "core/text/PlainText.h"
#include "editor/search/TFindReplaceWnd.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TCommandTarget.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t GroupInsertCommand = 41072;
constexpr int GroupTextColumn = 2;
constexpr int GroupTextIndent = 3;  // pixels from the cell's left edge
constexpr int GroupCellSlack = 5;   // pixels the text leaves free at the right
constexpr int GroupNumberWidth = 28, GroupNameWidth = 64, GroupTextStartWidth = 220;
constexpr int GroupsButtonRoom = 30;  // below the grid, for the help and opacity buttons
constexpr int GroupsGridFontPixels = 11;

// The window that takes commands: the command target, else the current
// document window.
QWidget* GroupCommandReceiver()
{
    TWindowHost* host = TWindowHost::Current();
    if (host == nullptr)
        return nullptr;
    if (QWidget* target = host->CommandTarget())
        return target;
    if (QMdiArea* area = host->MdiArea())
        if (QMdiSubWindow* sub = area->currentSubWindow())
            return sub->widget();
    return nullptr;
}

// The fixed columns (number, name) look like headers; the text column is
// cut in the middle to fit.
class TGroupCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool fixed = index.column() < GroupTextColumn;
        const bool selected = !fixed && (option.state & QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect, fixed      ? option.palette.button()
                                       : selected ? option.palette.highlight()
                                                  : option.palette.base());
        painter->setFont(option.font);
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        QString text = index.data().toString();
        if (!fixed) {
            const QFontMetrics metrics(option.font);
            // Only the painted copy is cut, so a wider column shows more of the text again. The
            // slack of 5 pixels covers the indent of 3 and leaves 2 free at the right.
            text = TFrmRegExGroups::CutMiddle(text, option.rect.width() - GroupCellSlack,
                                              [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
        }
        const QRect room = option.rect.adjusted(GroupTextIndent, 0, 0, 0);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

}  // namespace

QPointer<TFrmRegExGroups>& FrmRegExGroups()
{
    static QPointer<TFrmRegExGroups> window;
    return window;
}

TFrmRegExGroups::TFrmRegExGroups(QWidget* owner) : TFrmDesigner(owner)
{
    setWindowTitle(tr("RegEx Groups"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    DGGroups = new QTableWidget(0, 3, this);
    DGGroups->setObjectName(QStringLiteral("DGGroups"));
    DGGroups->horizontalHeader()->hide();
    DGGroups->verticalHeader()->hide();
    QFont gridFont = DGGroups->font();
    gridFont.setPixelSize(GroupsGridFontPixels);
    DGGroups->setFont(gridFont);
    QHeaderView* rows = DGGroups->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(RowHeight);
    // FitHeight reckons with the same 15 + 1 = 16 pixels a row; if the two differ, rows are cut
    // off or blank space remains.
    rows->setDefaultSectionSize(RowHeight + 1);  // the grid line below each row
    DGGroups->setColumnWidth(0, GroupNumberWidth);
    DGGroups->setColumnWidth(1, GroupNameWidth);
    DGGroups->setColumnWidth(2, GroupTextStartWidth);
    DGGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
    DGGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    DGGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGGroups->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DGGroups->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DGGroups->setItemDelegate(new TGroupCellDelegate(DGGroups));
    DGGroups->setContextMenuPolicy(Qt::CustomContextMenu);
    DGGroups->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, GroupsButtonRoom);
    layout->addWidget(DGGroups);
    // 28 + 64 + 220 + 12 = 324 pixels; the 12 cover the layout's side margins of 4 + 4 and leave 4
    // for the grid's frame.
    resize(GroupNumberWidth + GroupNameWidth + GroupTextStartWidth + 12, height());
    BuildMenu();
    connect(DGGroups, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The row under the pointer becomes current before the menu opens, since InsertGroup works
        // on the current row. Below the last row rowAt gives -1 and the current row stays as it
        // was.
        const int row = DGGroups->rowAt(pos.y());
        if (row >= 0)
            DGGroups->setCurrentCell(row, GroupTextColumn);
        PopupMenu->popup(DGGroups->viewport()->mapToGlobal(pos));
    });
    connect(this, &TFrmDesigner::HelpRequested, this, [](int context) {
        if (FindWindowHooks().ShowHelp)
            FindWindowHooks().ShowHelp(context);
    });
}

TFrmRegExGroups::~TFrmRegExGroups() = default;

void TFrmRegExGroups::BuildMenu()
{
    struct TInsertItem {
        const char* text;
        char caseLetter;
        bool withFormats;
    };
    static constexpr TInsertItem items[] = {
        {QT_TR_NOOP("&Insert with formats"), 0, true},
        {QT_TR_NOOP("Insert &lowercase with formats"), 'l', true},
        {QT_TR_NOOP("Insert &uppercase with formats"), 'u', true},
        {QT_TR_NOOP("Insert &plain text"), 0, false},
        {QT_TR_NOOP("Insert plain l&owercase text"), 'l', false},
        {QT_TR_NOOP("Insert plain u&ppercase text"), 'u', false},
    };
    PopupMenu = new QMenu(this);
    // InsertActions sets the number of passes, so items needs an entry for each of its slots, in
    // the same order.
    for (size_t i = 0; i < InsertActions.size(); ++i) {
        const TInsertItem item = items[i];
        QAction* action = PopupMenu->addAction(tr(item.text));
        connect(action, &QAction::triggered, this, [this, item] { InsertGroup(item.caseLetter, item.withFormats); });
        InsertActions[i] = action;
    }
}

QString TFrmRegExGroups::GroupReference(int32_t n, char caseLetter, bool withFormats)
{
    // The colon comes only when a letter follows, and the case letter stands before the f: group 2
    // in uppercase with formats gives ${2:uf}.
    QString text = QStringLiteral("${") + QString::number(n);
    if (withFormats) {
        text += u':';
        if (caseLetter != 0)
            text += QLatin1Char(caseLetter);
        text += u'f';
    } else if (caseLetter != 0) {
        text += u':';
        text += QLatin1Char(caseLetter);
    }
    return text + u'}';
}

QString TFrmRegExGroups::GroupText(const QByteArray& markup)
{
    return MarkupToStr(MarkupCodesToPlainA(MarkupToPlain(markup, 0), false), false);
}

QString TFrmRegExGroups::CutMiddle(QString text, int32_t room, const std::function<int32_t(const QString&)>& width)
{
    while (text.size() >= MinCutLength && width(text) > room) {
        // Each pass replaces the five characters from index half - 3 to half + 1 by three dots, so
        // the text gets 2 shorter and the loop ends. 20 characters become 7 + 3 + 8 = 18; the next
        // pass takes out indexes 6 to 10 and with them the old dots at 7 to 9. Cutting stops at 9
        // or 10 characters, even if they are still too wide.
        const qsizetype half = text.size() / 2;
        text = text.left(half - 3) + QStringLiteral("...") + text.mid(half + 2);
    }
    return text;
}

void TFrmRegExGroups::UpdateContent()
{
    const int32_t count = RegExRanges().GetCount();
    if (count == 0) {
        close();
        return;
    }
    if (count == 1) {
        // Hidden, not closed: the window stays registered and serves the next match that has
        // groups.
        hide();
        return;
    }
    FillRows();
    FitHeight();
    if (isHidden())
        ShowKeepingFocus();
    DGGroups->viewport()->update();
}

void TFrmRegExGroups::FillRows()
{
    const TRegExRangesArray& ranges = RegExRanges();
    DGGroups->clearContents();
    DGGroups->setRowCount(ranges.GetCount());
    for (int32_t i = 0; i < ranges.GetCount(); ++i) {
        DGGroups->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
        DGGroups->setItem(i, 1, new QTableWidgetItem(ranges.NameFromIndex(i)));
        DGGroups->setItem(i, GroupTextColumn, new QTableWidgetItem(GroupText(ranges.GetText(i))));
    }
    // If no valid row is current after the refill, row 1, the first group, is taken, so that the
    // menu has a group to work on.
    if (DGGroups->currentRow() < 0 || DGGroups->currentRow() >= ranges.GetCount())
        DGGroups->setCurrentCell(ranges.GetCount() > 1 ? 1 : 0, GroupTextColumn);
}

// The grid shows every row, and the window is as high as the grid needs.
void TFrmRegExGroups::FitHeight()
{
    const int lineWidth = DGGroups->showGrid() ? 1 : 0;
    // The scroll bars are off, so the height must hold all rows. With 3 rows, the grid line and a
    // frame of 1 pixel it is 16 * 3 + 2 + 2 = 52, and the window gets 52 + 4 + 30 = 86.
    const int gridHeight = (RowHeight + lineWidth) * DGGroups->rowCount() + 2 * DGGroups->frameWidth() + 2;
    DGGroups->setFixedHeight(gridHeight);
    const QMargins margins = layout()->contentsMargins();
    resize(width(), gridHeight + margins.top() + margins.bottom());
}

void TFrmRegExGroups::FitTextColumn()
{
    // The grid's own width: its viewport follows only after the resize.
    const int inner = DGGroups->width() - 2 * DGGroups->frameWidth();
    const int rest = inner - DGGroups->columnWidth(0) - DGGroups->columnWidth(1);
    DGGroups->setColumnWidth(GroupTextColumn, std::max(rest, 1));
}

// Shown beside the search, the focus stays where the user works.
void TFrmRegExGroups::ShowKeepingFocus()
{
    // Both are read before show(), which may change them. QPointer turns null if a widget is
    // destroyed meanwhile. The window is activated first, then the focus goes back to the widget
    // in it.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focused = QApplication::focusWidget();
    show();
    if (active != nullptr && active != this)
        active->activateWindow();
    if (focused != nullptr)
        focused->setFocus();
}

void TFrmRegExGroups::InsertGroup(char caseLetter, bool withFormats)
{
    const int row = DGGroups->currentRow();
    // Checked against the present ranges, not the grid's rows, since a later search may have
    // changed them after the grid was filled.
    if (row < 0 || row >= RegExRanges().GetCount())
        return;
    const QString text = GroupReference(row, caseLetter, withFormats);
    QWidget* receiver = GroupCommandReceiver();
    TCommandTarget* commands = CommandTargetOf(receiver);
    if (commands == nullptr) {
        TAppContext::Current().UI().Beep();
        return;
    }
    // The command carries a bare pointer into text, which is destroyed on return. The receiver
    // must read or copy the UTF-16 characters during PerformCommand, so this call must not be
    // deferred.
    commands->PerformCommand(GroupInsertCommand, intptr_t(text.utf16()));
}

void TFrmRegExGroups::closeEvent(QCloseEvent* event)
{
    // The comparison keeps a closing window from clearing the pointer when another window is
    // registered there.
    if (FrmRegExGroups() == this)
        FrmRegExGroups() = nullptr;
    TFrmDesigner::closeEvent(event);
}

bool TFrmRegExGroups::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DGGroups && event->type() == QEvent::Resize)
        FitTextColumn();
    return TFrmDesigner::eventFilter(watched, event);
}

TFrmRegExGroups* ShowRegExGroups(QWidget* owner)
{
    // A reference to the shared pointer, not a copy: when UpdateContent closes the window,
    // closeEvent sets it to null and the caller gets none.
    QPointer<TFrmRegExGroups>& window = FrmRegExGroups();
    if (window == nullptr) {
        if (RegExRanges().GetCount() == 0)
            return nullptr;  // nothing to show: no window is made
        window = new TFrmRegExGroups(owner);
    }
    window->UpdateContent();
    return window.data();
}
