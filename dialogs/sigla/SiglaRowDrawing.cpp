/*
 * Places witnesses from left to right and breaks the line when the next one does not fit. The row
 * function measures each item with the same helper that draws it and moves on by the measured
 * width in both modes. So a measuring call and a drawing call with equal arguments break lines at
 * the same places and return the same height.
 */
#include "dialogs/sigla/SiglaRowDrawing.h"

#include "core/text/ValueRoutines.h"
#include "dialogs/formatdescription/SiglumDrawing.h"
#include "document/format/TDateiFormat.h"
#include "platform/draw/TDeviceContext.h"

namespace {

constexpr int32_t SiglaRowGap = 10;

// The sigla that stand for this witness alone, 1-based.
std::vector<int32_t> SingleSigla(const TDateiFormat& format, const TMs& ms)
{
    std::vector<int32_t> sigla;
    for (int32_t i = 0; i < format.nSigla(); ++i) {
        const TSiglum& sig = format.Sigla[size_t(i)];
        // The count is tested first, so front() is not reached for a siglum without witnesses.
        if (sig.nMss() == 1 && IsSameWitness(sig.Mss.front(), ms))
            sigla.push_back(i + 1);
    }
    return sigla;
}

// One item at (x, y); its width.
int32_t SiglaRowItem(TDateiFormat& format, TDeviceContext& dc, const TMs& ms, int32_t x, int32_t y,
                     int32_t fontHeight, bool draw)
{
    const std::vector<int32_t> sigla = SingleSigla(format, ms);
    if (sigla.empty()) {
        const QString number = QString::number(ms.Ms);
        if (draw) {
            dc.SetTextAlign(TDeviceContext::AlignBaseline | TDeviceContext::AlignLeft |
                            TDeviceContext::AlignNoUpdateCP);
            // The baseline lies three quarters down the line: at y + 12 for a font height of 16.
            dc.TextOut(x, y + RoundToInt(0.75 * fontHeight), number);
        }
        return dc.TextExtent(number);
    }
    int32_t width = 0;
    for (const int32_t n : sigla)
        width += DrawSiglum(format, n, dc, QRect(x + width, y, 1000, fontHeight), fontHeight, -1, draw, 0) +
                 (draw ? 0 : 3);
    return width;
}

}  // namespace

int32_t DrawSiglaRow(TDateiFormat& format, TDeviceContext& dc, const std::vector<TMs>& mss, int32_t width,
                     int32_t fontHeight, const QString& faceName, bool draw)
{
    dc.SaveDC();
    TFontKey font;
    font.FaceName = faceName;
    font.Height = fontHeight;
    dc.SelectFont(font);
    int32_t x = 0, y = 0;
    bool firstOfLine = true;
    for (const TMs& ms : mss) {
        // Measured first, so an item that moves to the next line is drawn
        // there only.
        const int32_t itemWidth = SiglaRowItem(format, dc, ms, x, y, fontHeight, false);
        // With a width of 240 and x at 200, an item of 40 still fits and one of 41 moves down.
        // Without the firstOfLine test, a first item wider than the row would leave an empty line
        // above it.
        if (x + itemWidth > width && !firstOfLine) {
            x = 0;
            y += fontHeight;
        }
        if (draw)
            SiglaRowItem(format, dc, ms, x, y, fontHeight, true);
        x += itemWidth + SiglaRowGap;
        firstOfLine = false;
    }
    dc.RestoreDC(-1);
    // y is the top of the last line, so that line's height is added: two lines of 16 give 32.
    return mss.empty() ? 0 : y + fontHeight;
}
