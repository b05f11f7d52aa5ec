/*
 * Lets the style draw an entry's background without its text, then paints the count and name in
 * bold above the description. The height from sizeHint has to match the offsets used in paint, so
 * the two change together.
 */
#include "editor/usedformats/TUsedFormatsItemDelegate.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int NameGap = 10;         // pixels after the number column
constexpr int DescriptionGap = 15;  // pixels after the number column

}  // namespace

void TUsedFormatsItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // With the text cleared the style still draws selection and focus, but not the name, which
    // would otherwise show beneath the two lines painted here.
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);

    const QString description = index.data(DescriptionRole).toString();
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics metrics(option.font);
    const int lineHeight = metrics.height();
    // A fixed width, not that of the count itself, keeps the names of all rows in one column.
    const int numberWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("000000"));
    const QRect r = option.rect;

    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
    painter->setFont(bold);
    const QRect line1(r.left(), r.top() + 1, r.width(), lineHeight);
    painter->drawText(QRect(line1.left(), line1.top(), numberWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(index.data(CountRole).toInt()));
    QString name = index.data(Qt::DisplayRole).toString();
    if (!description.isEmpty())
        name += QStringLiteral(" +");
    painter->drawText(line1.adjusted(numberWidth + NameGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter->setFont(option.font);
    const QRect line2(r.left() + numberWidth + DescriptionGap, line1.bottom() + 1,
                      r.width() - numberWidth - DescriptionGap, lineHeight);
    painter->drawText(line2, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(description, Qt::ElideRight, line2.width()));
    painter->restore();
}

QSize TUsedFormatsItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // At a font height of 15 the lines take pixels 1 to 15 and 16 to 30 of the row; the 2 added
    // pixels leave one free above and one below.
    return QSize(option.rect.width(), 2 * QFontMetrics(option.font).height() + 2);
}
