/*
 * Lays out, draws and navigates a scrolling grid of characters that it fetches by index through a
 * callback. The scroll bar counts rows, and its value times the column count is the first index
 * shown; painting, hit testing and scrolling into view all build on that. Changes of count, cell
 * size or width go through Relayout, which refreshes the scroll range. Mouse and keyboard choices
 * meet in Choose, which moves the current cell and signals it, whereas SetCurrent moves it
 * silently.
 */
#include "editor/charmap/TCharGrid.h"

#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

TColorRef ToColorRef(const QColor& c)
{
    return MakeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

}  // namespace

TCharGrid::TCharGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
}

void TCharGrid::SetCount(int32_t count)
{
    FCount = std::max(count, 0);
    // The old index may not exist in the new content, so nothing is current afterwards. No signal
    // tells of this.
    FCurrent = -1;
    verticalScrollBar()->setValue(0);
    Relayout();
}

void TCharGrid::SetCellSize(int32_t itemHeight, int32_t fontHeight)
{
    // A height below 1 is ignored because rows are found by dividing by it. The font height is
    // stored as given; CellFontHeight limits it when drawing.
    if (itemHeight >= 1)
        FItemHeight = itemHeight;
    FFontHeight = fontHeight;
    Relayout();
}

int32_t TCharGrid::Columns() const
{
    if (FFixedColumns > 0)
        return FFixedColumns;
    return std::max(viewport()->width() / std::max(FItemHeight, 1), 1);
}

void TCharGrid::Relayout()
{
    // Rounds up so that a partly filled last row counts: 100 cells in 16 columns make (100 + 15) /
    // 16 = 7 rows. With 4 rows visible the scroll range is then 0 to 3.
    const int32_t rows = (FCount + Columns() - 1) / Columns();
    // Counts whole rows only, so the last row can be scrolled fully into view; at least 1 keeps
    // the page step usable in a very low viewport.
    const int32_t visibleRows = std::max(viewport()->height() / FItemHeight, 1);
    verticalScrollBar()->setRange(0, std::max(rows - visibleRows, 0));
    verticalScrollBar()->setPageStep(visibleRows);
    viewport()->update();
}

QRect TCharGrid::CellRect(int32_t index) const
{
    const int32_t columns = Columns();
    // The division drops the remainder, so a strip narrower than one pixel per column may stay
    // free at the right.
    const int32_t width = viewport()->width() / columns;
    // Negative for a row scrolled off above the viewport.
    const int32_t row = index / columns - verticalScrollBar()->value();
    return QRect((index % columns) * width, row * FItemHeight, width, FItemHeight);
}

int32_t TCharGrid::IndexAt(QPoint p) const
{
    const int32_t columns = Columns();
    const int32_t width = std::max(viewport()->width() / columns, 1);
    const int32_t column = p.x() / width;
    // Negative points are tested by themselves because integer division truncates toward zero: -5
    // / 24 is 0 and would pass as the first column. The column test rejects the free strip at the
    // right.
    if (p.x() < 0 || p.y() < 0 || column >= columns)
        return -1;
    const int32_t index = (p.y() / FItemHeight + verticalScrollBar()->value()) * columns + column;
    return index < FCount ? index : -1;
}

void TCharGrid::SetCurrent(int32_t index)
{
    FCurrent = index >= 0 && index < FCount ? index : -1;
    if (FCurrent >= 0) {
        const int32_t row = FCurrent / Columns();
        QScrollBar* bar = verticalScrollBar();
        // Scrolls as little as possible. With rows 2 to 5 visible (value 2, page step 4), row 7
        // sets the value to 7 - 4 + 1 = 4, so row 7 becomes the last whole row.
        if (row < bar->value())
            bar->setValue(row);
        else if (row >= bar->value() + bar->pageStep())
            bar->setValue(row - bar->pageStep() + 1);
    }
    viewport()->update();
}

void TCharGrid::Choose(int32_t index)
{
    // A click beside the cells arrives as -1 and leaves the current cell alone. In an empty grid
    // the key handler's results also end here.
    if (index < 0 || index >= FCount)
        return;
    SetCurrent(index);
    // Sent after the move, so a receiver already sees the new Current. It is sent again when the
    // current cell is chosen once more.
    emit CellChosen(index);
}

TCellLook TCharGrid::LookOf(int32_t index, char32_t c) const
{
    const bool current = index == FCurrent;
    TCellLook look;
    look.Font = FFont;
    look.FontHeight = FFontHeight;
    look.ItemHeight = FItemHeight;
    // Active colours also for the preview, which is disabled only to keep the focus away.
    look.Background = ToColorRef(palette().color(QPalette::Active, current ? QPalette::Highlight : QPalette::Base));
    look.Text = ToColorRef(palette().color(QPalette::Active, current ? QPalette::HighlightedText : QPalette::Text));
    look.Selected = current;
    // Without a HasGlyph callback each character counts as present in the font.
    look.HasGlyph = !HasGlyph || HasGlyph(c);
    return look;
}

void TCharGrid::paintEvent(QPaintEvent*)
{
    TPainterTarget target(*viewport());
    TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
    dc.FillRect(0, 0, viewport()->width(), viewport()->height(), TBrush{false, ToColorRef(palette().color(QPalette::Base))});
    if (!CharAt)
        return;
    const int32_t columns = Columns();
    const int32_t first = verticalScrollBar()->value() * columns;
    // One row more than fit whole, for the row cut off at the bottom: a height of 100 with
    // 24-pixel rows draws 4 + 1 = 5.
    const int32_t rows = viewport()->height() / FItemHeight + 1;
    for (int32_t i = first; i < std::min(FCount, first + rows * columns); ++i) {
        const char32_t c = CharAt(i);
        DrawCharCell(dc, CellRect(i), c, LookOf(i, c));
    }
}

void TCharGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The width may change the number of columns, and with it the number of rows.
    Relayout();
}

void TCharGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    Choose(IndexAt(event->position().toPoint()));
}

void TCharGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double click has already chosen the cell through mousePressEvent, so
    // only the activation is left to send.
    const int32_t index = IndexAt(event->position().toPoint());
    if (index >= 0)
        emit CellActivated(index);
}

void TCharGrid::keyPressEvent(QKeyEvent* event)
{
    const int32_t columns = Columns();
    const int32_t page = verticalScrollBar()->pageStep() * columns;
    // With no current cell the keys start from the first one, so Right goes to index 1 and Left to
    // 0.
    const int32_t at = std::max(FCurrent, 0);
    switch (event->key()) {
    case Qt::Key_Left: Choose(std::max(at - 1, 0)); break;
    case Qt::Key_Right: Choose(std::min(at + 1, FCount - 1)); break;
    case Qt::Key_Up: Choose(at >= columns ? at - columns : at); break;
    // Stays put when no cell lies directly below: with 20 cells in 8 columns, 13 + 8 = 21 is past
    // the end.
    case Qt::Key_Down: Choose(at + columns < FCount ? at + columns : at); break;
    case Qt::Key_PageUp: Choose(std::max(at - page, 0)); break;
    case Qt::Key_PageDown: Choose(std::min(at + page, FCount - 1)); break;
    case Qt::Key_Home: Choose(0); break;
    case Qt::Key_End: Choose(FCount - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FCurrent >= 0)
            emit CellActivated(FCurrent);
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
}

void TCharGrid::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A sideways wheel movement with Ctrl held has no vertical delta; it is swallowed without
        // a signal and does not scroll.
        if (event->angleDelta().y() != 0)
            emit CtrlWheel(event->angleDelta().y());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
