#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>
#include <array>
#include <cstdint>

// The page layouts of a group of associated documents. The list shows them
// in display order; the format stores the layout code. Each item's caption
// is string 800 + code, its picture the one of the code.
namespace CombineLayouts {

inline constexpr std::array<uint8_t, 13> CodesInListOrder{0, 1, 7, 4, 2, 3, 5, 8, 6, 11, 9, 12, 10};
inline constexpr int32_t FirstCaption = 800;

// The list position of a code; -1 for a code not in the table.
int32_t PositionOfCode(int32_t code);
// The code at a list position; -1 outside the list.
int32_t CodeAtPosition(int32_t position);

// Which of the master group's controls a layout needs.
bool UsesFloatingHeader(int32_t code);
bool UsesRestartPageLine(int32_t code);
bool UsesFloatingNotes(int32_t code);

// A small picture of the layout's page or spread; made once per code.
QPixmap Picture(int32_t code);

}  // namespace CombineLayouts

// Draws a layout list item: the picture 3 pixels from the left and 1 from
// the top, the caption right of it at a distance of the dialog font's size
// in points. The item's data (Qt::UserRole) holds the code.
class TCombineTypeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
