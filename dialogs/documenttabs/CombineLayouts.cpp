/*
 * Maps layout codes to list positions, tells which controls a code needs, and draws the small
 * picture shown beside each layout. CodesInListOrder is the one table behind both directions of
 * the mapping. A picture starts as a shape of letters from ShapeOf, is painted page by page and
 * then cached in Picture, from where the delegate takes it for measuring and painting. A code
 * outside the table belongs to no position, needs none of the controls and gets a transparent
 * picture.
 */
#include "dialogs/documenttabs/CombineLayouts.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <map>
#include <vector>

namespace CombineLayouts {

namespace {

constexpr int PictureWidth = 34;
constexpr int PictureHeight = 22;

// A picture: one or two pages; a page is rows from top to bottom, each row
// side-by-side blocks: 'T' text, 'N' notes, 'n' notes floated from the
// facing page. Aligned layouts carry a line across at the first row's foot.
struct TPictureShape {
    // The outer list holds pages, the inner one the rows of a page, and a row has one letter per
    // block.
    std::vector<std::vector<const char*>> Pages;
    bool Aligned = false;
};

// Code 4, for example, is a single page with two text blocks side by side above one wide notes
// block. An unknown code yields no pages.
TPictureShape ShapeOf(int32_t code)
{
    switch (code) {
    case 0: return {{{"T", "N"}}};
    case 1: return {{{"TT", "NN"}}};
    case 7: return {{{"TT", "NN"}}, true};
    case 4: return {{{"TT", "N"}}};
    case 2: return {{{"T", "N", "T", "N"}}};
    case 3: return {{{"T", "T", "N", "N"}}};
    case 5: return {{{"T", "N"}, {"T", "N"}}};
    case 8: return {{{"T", "N"}, {"T", "N"}}, true};
    case 6: return {{{"T", "n"}, {"T", "N"}}};
    case 11: return {{{"T", "N"}, {"T", "n"}}};
    case 9: return {{{"T", "n"}, {"T", "N"}}, true};
    case 12: return {{{"T", "N"}, {"T", "n"}}, true};
    case 10: return {{{"T", "N", "T", "N"}, {"T", "N", "T", "N"}}};
    default: return {};
    }
}

QColor BlockColor(char kind)
{
    switch (kind) {
    case 'T': return QColor(60, 60, 60);
    case 'N': return QColor(40, 90, 200);
    default: return QColor(150, 180, 240);
    }
}

void DrawPage(QPainter& painter, const QRect& page, const std::vector<const char*>& rows, bool aligned)
{
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    // A one-pixel outline reaches a pixel past the rectangle's width and height, so the rectangle
    // is shrunk to keep the frame inside the page.
    painter.drawRect(page.adjusted(0, 0, -1, -1));
    const QRect inner = page.adjusted(2, 2, -2, -2);
    // A page 22 high leaves 18 inside: two rows get 9 each, drawn 8 high with a gap of 1. Across,
    // a page 16 wide leaves 12, so "TT" gives blocks of (12 - 1) / 2 = 5. The divisions need at
    // least one row, and one letter in each row.
    const int rowHeight = inner.height() / int(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const int count = int(qstrlen(rows[r]));
        const int blockWidth = (inner.width() - (count - 1)) / count;
        for (int b = 0; b < count; ++b) {
            const QRect block(inner.left() + b * (blockWidth + 1), inner.top() + int(r) * rowHeight, blockWidth,
                              rowHeight - 1);
            painter.fillRect(block, BlockColor(rows[r][b]));
        }
    }
    if (aligned) {
        painter.setPen(QColor(220, 0, 0));
        // This is the gap under the first row: with two rows 2 + 9 - 1 = 10, between blocks that
        // end at 9 and start at 11.
        const int y = inner.top() + rowHeight - 1;
        painter.drawLine(page.left(), y, page.right(), y);
    }
}

QPixmap DrawPicture(int32_t code)
{
    QPixmap pixmap(PictureWidth, PictureHeight);
    pixmap.fill(Qt::transparent);
    const TPictureShape shape = ShapeOf(code);
    if (shape.Pages.empty())
        return pixmap;
    QPainter painter(&pixmap);
    const int pages = int(shape.Pages.size());
    const int pageWidth = pages == 1 ? 16 : 15;
    // Centres the pages with a gap of 2 between them. One page starts at (34 - 16) / 2 = 9; two
    // start at (34 - 30 - 2) / 2 = 1 and at 1 + 15 + 2 = 18.
    int left = (PictureWidth - pages * pageWidth - (pages - 1) * 2) / 2;
    for (const auto& page : shape.Pages) {
        DrawPage(painter, QRect(left, 0, pageWidth, PictureHeight), page, shape.Aligned);
        left += pageWidth + 2;
    }
    return pixmap;
}

}  // namespace

int32_t PositionOfCode(int32_t code)
{
    // Code 7 is found at position 2, and CodeAtPosition(2) gives 7 back.
    const auto* at = std::find(CodesInListOrder.begin(), CodesInListOrder.end(), code);
    return at == CodesInListOrder.end() ? -1 : int32_t(at - CodesInListOrder.begin());
}

int32_t CodeAtPosition(int32_t position)
{
    return position >= 0 && position < int32_t(CodesInListOrder.size()) ? CodesInListOrder[size_t(position)] : -1;
}

bool UsesFloatingHeader(int32_t code)
{
    // These are the layouts whose pages are drawn with four rows in ShapeOf.
    return code == 2 || code == 3 || code == 10;
}

bool UsesRestartPageLine(int32_t code)
{
    // Leaves out 0, 2, 3 and 10, and also -1, which stands for no layout chosen.
    return code == 1 || (code >= 4 && code <= 9) || code == 11 || code == 12;
}

bool UsesFloatingNotes(int32_t code)
{
    // These are the codes whose shape contains an 'n' block; a new floating layout has to be added
    // in both places.
    return code == 6 || code == 9 || code == 11 || code == 12;
}

// Drawn on first use and kept for the run, as resources are.
QPixmap Picture(int32_t code)
{
    static std::map<int32_t, QPixmap> pictures;
    auto at = pictures.find(code);
    if (at == pictures.end())
        at = pictures.emplace(code, DrawPicture(code)).first;
    return at->second;
}

}  // namespace CombineLayouts

void TCombineTypeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& palette = option.palette;
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool selected = enabled && (option.state & QStyle::State_Selected);
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const QPixmap picture = CombineLayouts::Picture(index.data(Qt::UserRole).toInt());
    painter->drawPixmap(option.rect.left() + 3, option.rect.top() + 1, picture);
    // pointSize() is -1 for a font sized in pixels; the lower bound keeps the distance to the
    // caption positive.
    const int fontSize = std::max(1, option.font.pointSize());
    const QFontMetrics metrics(option.font);
    const int x = option.rect.left() + 3 + picture.width() + fontSize;
    // drawText expects the baseline, hence the ascent. With a picture 22 high and a 9 point font
    // the text's top lies 11 - 9 = 2 below the picture's top; a large font stops at 0 instead of
    // rising above it.
    const int y = option.rect.top() + 1 + std::max(0, picture.height() / 2 - fontSize) + metrics.ascent();
    painter->setPen(!enabled ? palette.color(QPalette::Disabled, QPalette::Text)
                             : selected ? palette.highlightedText().color() : palette.text().color());
    painter->setFont(option.font);
    painter->drawText(x, y, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize TCombineTypeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPixmap picture = CombineLayouts::Picture(index.data(Qt::UserRole).toInt());
    const QFontMetrics metrics(option.font);
    // Adds up the same left margin, picture and gap that paint uses, plus 6 pixels of room at the
    // right, so a change there belongs here too.
    const int width = 3 + picture.width() + option.font.pointSize() +
                      metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6;
    return QSize(width, std::max(picture.height() + 2, metrics.height() + 2));
}
