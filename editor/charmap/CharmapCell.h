#pragma once

#include "platform/draw/TDrawObjects.h"
#include "platform/fonts/TFontKey.h"

#include <QRect>
#include <QString>
#include <cstdint>

class TDeviceContext;

// How one cell of the character map is drawn. Colours are those of the
// cell's state (focused: highlight; otherwise window); a character the
// font lacks gets a contrasting background.
struct TCellLook {
    TFontKey Font;               // face and style; the height comes from FontHeight
    int32_t FontHeight = 24;     // the list's font height, pixels
    int32_t ItemHeight = 24;     // the list's row height, pixels
    TColorRef Background = 0xFFFFFF;
    TColorRef Text = 0;
    bool Selected = false;       // framed
    bool HasGlyph = true;
};

// The text a cell shows for c: the C1 controls U+0080..U+00FE show the
// Windows-1252 character of their byte (U+0085 the newline symbol U+2424).
QString CellText(char32_t c);
// The font height of a cell in logical pixels: the list font's size in
// points, negative (an em height), so that a 24-pixel cell at 96 dpi
// draws 18-pixel characters.
int32_t CellFontHeight(int32_t fontHeight, int32_t dpi);
// Draws the cell of c into rect r (device pixels, text mapping).
void DrawCharCell(TDeviceContext& dc, const QRect& r, char32_t c, const TCellLook& look);
