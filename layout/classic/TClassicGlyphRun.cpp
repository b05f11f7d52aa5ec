#include "layout/classic/TClassicGlyphRun.h"

#include <utility>

// A run never goes backwards: a character left of the last one starts a run
// of its own, so that the run's cell and bars, which reach from its first x
// to its furthest glyph end, cover every glyph. Gaps between characters are
// the run's own: the cell and the bars run through them as the gap fill
// between single characters would.
bool TClassicGlyphRun::Takes(const TDeviceContext& dc, int32_t x, bool transparent, int32_t baseline) const
{
    if (Empty())
        return true;
    return x >= FXs.back() && transparent == FTransparent && baseline == FBaseline && dc.TextColor() == FColour &&
           (transparent || dc.BkColor() == FBack) && dc.Font() == FFont;
}

int32_t TClassicGlyphRun::Add(const TDeviceContext& dc, const QString& text, int32_t x, bool transparent,
                              int32_t baseline)
{
    if (Empty()) {
        FFont = dc.Font();
        FColour = dc.TextColor();
        FBack = dc.BkColor();
        FTransparent = transparent;
        FBaseline = baseline;
    }
    FLastFirst = FRun.Glyphs.size();
    FLastText = text;
    const int32_t advance = dc.AppendText(FRun, text);
    int32_t pen = x;
    for (size_t i = FLastFirst; i < FRun.Glyphs.size(); ++i) {
        FXs.push_back(pen);
        pen += FRun.Advances[i];
    }
    return advance;
}

TTextRun TClassicGlyphRun::Emit(TDeviceContext& dc)
{
    if (Empty())
        return TTextRun{};
    const std::vector<int32_t> lastAdvances(FRun.Advances.begin() + std::ptrdiff_t(FLastFirst), FRun.Advances.end());
    const TFontKey font = dc.SelectFont(FFont);
    const TColorRef colour = dc.SetTextColor(FColour);
    const TColorRef back = dc.SetBkColor(FBack);
    const TDeviceContext::TBkMode mode =
        dc.SetBkMode(FTransparent ? TDeviceContext::TBkMode::Transparent : TDeviceContext::TBkMode::Opaque);
    const TTextRun drawn = dc.TextOutPlaced(FBaseline, std::exchange(FRun, TTextRun{}), FXs);
    dc.SetBkMode(mode);
    dc.SetBkColor(back);
    dc.SetTextColor(colour);
    dc.SelectFont(font);
    TTextRun last = LastCharacterOf(drawn, FLastFirst, FLastText);
    last.Advances = lastAdvances;
    last.Origin.setX(FXs[FLastFirst]);
    FXs.clear();
    return last;
}

TTextRun TClassicGlyphRun::LastCharacterOf(const TTextRun& drawn, size_t first, const QString& text)
{
    TTextRun last;
    last.Font = drawn.Font;
    last.FontFile = drawn.FontFile;
    last.FaceIndex = drawn.FaceIndex;
    last.FontStyle = drawn.FontStyle;
    last.Color = drawn.Color;
    last.Opaque = drawn.Opaque;
    last.BackColor = drawn.BackColor;
    last.Text = text;
    last.Origin = drawn.Origin;
    last.PixelSize = drawn.PixelSize;
    for (size_t i = first; i < drawn.Glyphs.size() && i < drawn.Positions.size(); ++i) {
        last.Glyphs.push_back(drawn.Glyphs[i]);
        last.Positions.push_back(drawn.Positions[i]);
    }
    return last;
}
