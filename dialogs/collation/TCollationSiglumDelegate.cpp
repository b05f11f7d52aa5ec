/*
 * Draws the rows of the witness box through DrawSiglumItem, using the siglum index stored in each
 * row, and keeps the rows from getting too low.
 */
#include "dialogs/collation/TCollationSiglumDelegate.h"

#include "dialogs/formatdescription/SiglumDrawing.h"
#include "dialogs/formatdescription/TItemCanvas.h"

#include <QComboBox>

namespace {

constexpr int CollationSiglumRowHeight = 20;  // pixels at least

}  // namespace

// The combo box is also the parent and so deletes the delegate.
TCollationSiglumDelegate::TCollationSiglumDelegate(QComboBox* combo, TDateiFormat& format)
    : QStyledItemDelegate(combo), FCombo(combo), FFormat(format)
{
}

void TCollationSiglumDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    TItemCanvas canvas(*painter, option.rect);
    DrawSiglumItem(FFormat, *FCombo, canvas.DC(), index.data(Qt::UserRole).toInt(), option.rect, -1,
                   ItemStateOf(option));
}

QSize TCollationSiglumDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A style height of 16 becomes 20; one of 26 stays 26.
    size.setHeight(std::max(size.height(), CollationSiglumRowHeight));
    return size;
}
