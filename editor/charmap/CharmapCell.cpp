/*
 * Draws one cell of the character map from a look the caller has filled in. DrawCharCell paints
 * the background and frame, then centres the text that CellText chooses, in the height that
 * CellFontHeight works out from the list's font and the device's resolution.
 */
#include "editor/charmap/CharmapCell.h"

#include "core/numbers/Colors.h"
#include "core/text/Cp1252Text.h"
#include "layout/fonts/TextOutput.h"
#include "platform/draw/TDeviceContext.h"

#include <cmath>

namespace {

constexpr int32_t MissingGlyphContrast = 70;
constexpr int32_t PointsPerInch = 72;
constexpr char16_t NewlineSymbol = 0x2424;

TColorRef Contrasting(TColorRef color)
{
    return TColorRef(ColorContrast(TColor(color & 0xFFFFFF), MissingGlyphContrast));
}

}  // namespace

QString CellText(char32_t c)
{
    const char32_t code[] = {c};
    QString text = QString::fromUcs4(code, 1);
    const char16_t first = text[0].unicode();
    // Only the first UTF-16 unit is tested. A character beyond U+FFFF starts with a surrogate, far
    // above this range, and stays whole. U+0080 becomes the euro sign, U+20AC.
    if (first >= 0x80 && first <= 0xFE)
        text[0] = first == 0x85 ? QChar(NewlineSymbol) : QChar(AnsiCharToWide(uint8_t(first)));
    return text;
}

int32_t CellFontHeight(int32_t fontHeight, int32_t dpi)
{
    // The wheel may take the height below 1; the cells keep a visible font.
    return -int32_t(std::max<long>(std::lround(double(fontHeight) * PointsPerInch / std::max(dpi, 1)), 1));
}

void DrawCharCell(TDeviceContext& dc, const QRect& r, char32_t c, const TCellLook& look)
{
    const TColorRef background = look.HasGlyph ? look.Background : Contrasting(look.Background);
    const TBrush brush{false, background};
    dc.SetBkMode(TDeviceContext::TBkMode::Transparent);
    dc.SetTextColor(look.Text);
    // QRect's right() and bottom() are the last pixels inside, so 1 is added to get the exclusive
    // edges.
    dc.FillRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, brush);
    if (look.Selected) {
        // Rectangle also fills its inside, so the background brush is selected to keep the colour
        // just painted.
        const TBrush oldBrush = dc.SelectBrush(brush);
        dc.Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        dc.SelectBrush(oldBrush);
    }
    const TFontKey oldFont = dc.SelectFont(look.Font.WithHeight(CellFontHeight(look.FontHeight, dc.DpiY())));
    const uint32_t oldAlign = dc.SetTextAlign(TDeviceContext::AlignBaseline | TDeviceContext::AlignCenter);
    const QString text = CellText(c);
    // For a 24-pixel cell at the origin the text is centred on x = (0 + 23 + 1) / 2 = 12 and its
    // baseline lies at y = 23 + 1 - 24 / 4 = 18, leaving a quarter of the row for descenders.
    TextOutComplex(dc, (r.left() + r.right() + 1) / 2, r.bottom() + 1 - look.ItemHeight / 4, look.Font.Charset,
                   -1, text);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}
