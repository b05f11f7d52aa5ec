/*
 * Draws list rows straight from the format's sigla, using the row number as the index, so a list
 * must keep its rows in the order of the format. Format and realm come from callbacks asked at
 * each paint, which lets a list switch them without a new delegate.
 */
#include "dialogs/sigla/TSiglumItemDelegate.h"

#include "dialogs/formatdescription/SiglumDrawing.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "document/format/TDateiFormat.h"

#include <QAbstractItemView>
#include <QPainter>

TSiglumItemDelegate::TSiglumItemDelegate(QAbstractItemView& view, TFormatOf format, TRealmOf realm,
                                         int32_t rowHeight)
    : QStyledItemDelegate(&view), FView(view), FFormat(std::move(format)), FRealm(std::move(realm)),
      FRowHeight(rowHeight)
{
}

void TSiglumItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TDateiFormat* format = FFormat ? FFormat() : nullptr;
    // A row can outlast its siglum until the list is refilled: with 4 sigla, row 4 is already out
    // of range and gets the standard painting.
    if (format == nullptr || index.row() >= format->nSigla()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    TItemCanvas canvas(*painter, option.rect);
    const int32_t width = DrawSiglumItem(*format, FView, canvas.DC(), index.row(), option.rect,
                                         FRealm ? FRealm() : -1, ItemStateOf(option));
    if (Drawn)
        Drawn(width);
}

QSize TSiglumItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(FRowHeight);
    return size;
}
