#pragma once

#include <QStyledItemDelegate>

// The two-line entries of the used-formats lists: the number of places in
// bold, right-aligned in the width of "000000", then the template name in
// bold ("+" when the format adds attributes); below, the description.
class TUsedFormatsItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int CountRole = Qt::UserRole + 1;
    static constexpr int DescriptionRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
