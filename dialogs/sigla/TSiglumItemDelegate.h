#pragma once

#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>

class QAbstractItemView;
class TDateiFormat;

// Paints the rows of a sigla list through DrawSiglumItem: row i is siglum
// i + 1 of the format the list shows (none: the row stays blank), grey
// outside the realm. Each drawn width goes to Drawn, for lists that fit
// their columns to the widest siglum.
class TSiglumItemDelegate : public QStyledItemDelegate {
public:
    using TFormatOf = std::function<TDateiFormat*()>;
    using TRealmOf = std::function<int32_t()>;

    TSiglumItemDelegate(QAbstractItemView& view, TFormatOf format, TRealmOf realm, int32_t rowHeight);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void SetRowHeight(int32_t height) { FRowHeight = height; }
    std::function<void(int32_t width)> Drawn;

private:
    QAbstractItemView& FView;
    TFormatOf FFormat;
    TRealmOf FRealm;
    int32_t FRowHeight;
};
