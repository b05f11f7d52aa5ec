#pragma once

#include "editor/charmap/CharmapCell.h"

#include <QAbstractScrollArea>
#include <cstdint>
#include <functional>

// A grid of character cells, row by row, scrolled by rows: the character
// map's block grid, its used row and its preview. Only the visible cells
// are drawn, through the device-context layer, so a block of any size
// costs no more than a screenful. Columns: fixed, or as many cells of the
// item height as fit the width.
class TCharGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCharGrid(QWidget* parent = nullptr);

    std::function<char32_t(int32_t)> CharAt;
    std::function<bool(char32_t)> HasGlyph;

    void SetCount(int32_t count);
    int32_t Count() const { return FCount; }
    void SetCurrent(int32_t index);  // scrolls it into view; -1: none
    int32_t Current() const { return FCurrent; }
    // The cell height and the font height its characters are drawn at, pixels.
    void SetCellSize(int32_t itemHeight, int32_t fontHeight);
    int32_t ItemHeight() const { return FItemHeight; }
    void SetFixedColumns(int32_t columns) { FFixedColumns = columns; Relayout(); }
    int32_t Columns() const;
    void SetCellFont(const TFontKey& font) { FFont = font; viewport()->update(); }
    // The cell under a viewport point, -1 when none.
    int32_t IndexAt(QPoint p) const;
    QRect CellRect(int32_t index) const;  // viewport pixels

signals:
    void CellChosen(int32_t index);     // clicked or reached by key
    void CellActivated(int32_t index);  // double click or Enter
    void CtrlWheel(int32_t delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Relayout();
    void Choose(int32_t index);
    TCellLook LookOf(int32_t index, char32_t c) const;

    int32_t FCount = 0;
    int32_t FCurrent = -1;
    int32_t FItemHeight = 24;
    int32_t FFontHeight = 24;
    int32_t FFixedColumns = 0;  // 0: as many as fit
    TFontKey FFont;
};
