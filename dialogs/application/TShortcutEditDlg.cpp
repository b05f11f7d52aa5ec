/*
 * Lists the autotext entries and lets the user change or delete them. The rows mirror the entries
 * of the shared list by index, so a row number can be passed straight to Modify or Delete. After
 * either call FillList rebuilds the rows, which keeps the two in step. There is no cancel path:
 * changes take effect when made, and Close merely ends the dialog.
 */
#include "dialogs/application/TShortcutEditDlg.h"

#include "core/markup/MarkupConversion.h"
#include "core/text/PlainText.h"
#include "core/text/TShortCuts.h"
#include "dialogs/launchers/DialogLaunchers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t AutotextHelp = 5020;
// Margin texts and chapter texts keep their content, codes stay.
constexpr int32_t ShownTextFlags = mpMarginText | mpKeepCodes | mpChapterText;

// Each line is drawn as one run of text: 3 pixels in, its baseline at
// three quarters of the item's height.
class TShortcutLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        // save() and restore() bracket the pen, font and clip changes, because the view uses the
        // same painter for the other rows.
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(option.font);
        const QRect r = option.rect;
        // The clip keeps a long line inside its own row, since drawText at a point neither wraps
        // nor cuts.
        painter->setClipRect(r);
        // The point given to drawText is the baseline: a row 20 pixels high has it 15 pixels below
        // its top.
        painter->drawText(r.left() + 3, r.top() + r.height() * 3 / 4, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

}  // namespace

TShortcutEditDlg::TShortcutEditDlg(QWidget* AOwner, TShortCuts& ASC) : QDialog(AOwner), SC(ASC)
{
    setWindowTitle(tr("Edit Autotext"));
    setProperty("HelpContext", AutotextHelp);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    GroupBox1 = new QGroupBox(tr("&Autotext"), this);
    LBShortcuts = new QListWidget(GroupBox1);
    LBShortcuts->setObjectName(QStringLiteral("LBShortcuts"));
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted with the list.
    LBShortcuts->setItemDelegate(new TShortcutLineDelegate(LBShortcuts));
    LBShortcuts->setUniformItemSizes(true);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(LBShortcuts);

    BModify = new QPushButton(tr("&Modify"), this);
    BDelete = new QPushButton(tr("&Delete"), this);
    BClose = new QPushButton(tr("&Close"), this);
    BModify->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BModify);
    buttons->addWidget(BDelete);
    buttons->addStretch();
    buttons->addWidget(BClose);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(buttons);
    setFixedSize(460, 300);

    connect(BModify, &QPushButton::clicked, this, [this] { BModifyClick(); });
    connect(LBShortcuts, &QListWidget::itemDoubleClicked, this, [this] { BModifyClick(); });
    connect(BDelete, &QPushButton::clicked, this, [this] { BDeleteClick(); });
    connect(BClose, &QPushButton::clicked, this, &QDialog::accept);
    FillList(0);
}

QString TShortcutEditDlg::EntryLine(int32_t i) const
{
    // The index must lie in 0..Count() - 1, as at() throws for any other.
    const TShortCut& entry = SC.SC.at(size_t(i));
    return entry.S + QStringLiteral(": ") + MarkupToStr(MarkupToPlain(entry.T, ShownTextFlags), false);
}

// Rebuilds every row and selects the wanted one, or the nearest that still exists. Deleting row 4
// of five entries leaves four, and clamping 4 to 0..3 selects the new last row.
void TShortcutEditDlg::FillList(int32_t selected)
{
    LBShortcuts->clear();
    for (int32_t i = 0; i < SC.Count(); ++i)
        LBShortcuts->addItem(EntryLine(i));
    // An empty list must skip this: clamp would get an upper bound of -1 below its lower bound 0,
    // which is undefined.
    if (SC.Count() > 0)
        LBShortcuts->setCurrentRow(std::clamp(selected, 0, SC.Count() - 1));
}

// The entry moves to its new sorted place; the selection stays on the
// row it had.
void TShortcutEditDlg::BModifyClick()
{
    const int32_t row = LBShortcuts->currentRow();
    // currentRow() is -1 when nothing is selected, as in an empty list.
    if (row < 0)
        return;
    SC.Modify(row);
    FillList(row);
}

void TShortcutEditDlg::BDeleteClick()
{
    const int32_t row = LBShortcuts->currentRow();
    if (row < 0)
        return;
    SC.Delete(row);
    FillList(row);
}

int32_t ExecuteShortcutEditDlg(QWidget* Owner)
{
    auto* dialog = new TShortcutEditDlg(Owner, ShortCuts());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog->exec();
}
