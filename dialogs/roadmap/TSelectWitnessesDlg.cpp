/*
 * Shows witnesses as checkable items and returns the ticks as a vector of booleans. The
 * constructor adds one item for each entry of the list passed in, in its order, and MssChecked
 * walks the items in that same order, so result i belongs to witness i. Sorting or removing items
 * would break this match. The caller's arrays are only read; the new ticks have to be fetched from
 * the dialog after it is accepted.
 */
#include "dialogs/roadmap/TSelectWitnessesDlg.h"

#include "core/numbers/IndexColors.h"
#include "core/witnesses/WitnessLists.h"
#include "dialogs/launchers/DialogButtons.h"
#include "document/format/TDateiFormat.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace select_witnesses_detail {

constexpr int32_t SelectWitnessesRow = 25;     // pixels
constexpr int32_t SelectWitnessesColumns = 5;
constexpr int32_t SelectWitnessesBox = 5;      // the colour box, pixels wide

QIcon SelectWitnessesColorBox(uint32_t c)
{
    // The box is 25 - 6 = 19 pixels high, which leaves a gap between the boxes of neighbouring
    // rows.
    QPixmap box(SelectWitnessesBox, SelectWitnessesRow - 6);
    // Red sits in the lowest byte, unlike in Qt's own QRgb: 0x0000FF gives red 255, green 0 and
    // blue 0.
    box.fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    return QIcon(box);
}

}  // namespace select_witnesses_detail

TSelectWitnessesDlg::TSelectWitnessesDlg(QWidget* AOwner, TDateiFormat& AFrm, const std::vector<TBlockMs>& AMss,
                                         const std::vector<bool>& AMssChecked)
    : QDialog(AOwner), FFrm(AFrm)
{
    setWindowTitle(QStringLiteral("Select Witnesses"));
    LBM = new QListWidget(this);
    LBM->setObjectName(QStringLiteral("LBM"));
    LBM->setViewMode(QListView::IconMode);
    LBM->setFlow(QListView::LeftToRight);
    LBM->setWrapping(true);
    // Icon mode would otherwise let the user drag items about.
    LBM->setMovement(QListView::Static);
    LBM->setResizeMode(QListView::Adjust);
    LBM->setIconSize(QSize(select_witnesses_detail::SelectWitnessesBox, select_witnesses_detail::SelectWitnessesRow - 6));
    LBM->setGridSize(QSize(110, select_witnesses_detail::SelectWitnessesRow));
    // Five cells of 110 pixels and 24 more make 574; a wider window gets more columns, because the
    // list is laid out again on resizing.
    LBM->setMinimumWidth(110 * select_witnesses_detail::SelectWitnessesColumns + 24);
    for (size_t i = 0; i < AMss.size(); ++i) {
        QString label = FFrm.MsToSiglum(AMss[i].AsMs());
        if (label.isEmpty())
            label = MsToText(AMss[i].AsMs());
        // Naming the list as parent appends the item and makes the list its owner. The colour
        // follows from the position i alone.
        auto* item = new QListWidgetItem(select_witnesses_detail::SelectWitnessesColorBox(IndexColor(int32_t(i))),
                                         label, LBM);
        // Without the selectable flag an item can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The array of ticks may be shorter than the list or empty; witnesses past its end start
        // ticked. Three witnesses with {false} open as clear, ticked, ticked.
        item->setCheckState(i < AMssChecked.size() && !AMssChecked[i] ? Qt::Unchecked : Qt::Checked);
    }
    BAll = new QPushButton(QStringLiteral("&All"), this);
    BNone = new QPushButton(QStringLiteral("&None"), this);
    connect(BAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(BNone, &QPushButton::clicked, this, [this] { SetAll(false); });
    QPushButton *ok = nullptr, *cancel = nullptr, *help = nullptr;
    QDialogButtonBox* buttons = AddOkCancelHelp(this, ok, cancel, help);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(BAll);
    row->addWidget(BNone);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LBM);
    layout->addLayout(row);
}

void TSelectWitnessesDlg::SetAll(bool on)
{
    for (int i = 0; i < LBM->count(); ++i)
        LBM->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

std::vector<bool> TSelectWitnessesDlg::MssChecked() const
{
    std::vector<bool> checked;
    for (int i = 0; i < LBM->count(); ++i)
        checked.push_back(LBM->item(i)->checkState() == Qt::Checked);
    return checked;
}
