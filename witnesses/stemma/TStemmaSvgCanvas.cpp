/*
 * Turns the canvas calls of the stemma drawing into SVG output. Fonts, colours and pens are set in
 * the shared state before the matching call on the picture, while all widths are asked of the
 * measuring canvas. The format supplies the sigla and their fonts and may be null; then sigla are
 * measured but not written.
 */
#include "witnesses/stemma/TStemmaSvgCanvas.h"

#include "document/format/TDateiFormat.h"
#include "witnesses/svg/TSVGImage.h"

#include <cstdlib>

namespace stemma_svg_detail {
// Red sits in the low byte, so the high byte set alone is blue.
constexpr uint32_t StemmaBlue = 0xFF0000;   // Windows colour value
constexpr uint32_t StemmaBlack = 0;
// The font's size within its line height, as the window draws it.
constexpr double StemmaFontOfLine = 0.75;
}  // namespace stemma_svg_detail

TStemmaSiglumParts StemmaSiglumParts(const QString& Txt)
{
    // "P 45" gives "P" and "45"; a text without a blank is all First.
    const qsizetype blank = Txt.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {Txt, {}};
    return {Txt.left(blank), Txt.mid(blank + 1)};
}

TStemmaSvgCanvas::TStemmaSvgCanvas(TSVGImage& Svg, TSVGCanvas& State, TStemmaCanvas& Measure, TDateiFormat* Format)
    : FSvg(Svg), FState(State), FMeasure(Measure), FFormat(Format)
{
    FState.FontHeight = 15 * stemma_svg_detail::StemmaFontOfLine;
    FState.TextAlign = TSVGCanvas::TaLeft | TSVGCanvas::TaTop;
}

QString TStemmaSvgCanvas::FontName(int32_t FontNr) const
{
    if (FFormat == nullptr || FontNr < 0)
        return QStringLiteral("Liberation Sans");
    const QString name = FFormat->IDToFontStr(FontNr);
    return name.isEmpty() ? QStringLiteral("Liberation Sans") : name;
}

int32_t TStemmaSvgCanvas::TextWidth(const QString& S)
{
    return FMeasure.TextWidth(S);
}

void TStemmaSvgCanvas::Text(int32_t X, int32_t Y, const QString& S)
{
    FState.FontName = QStringLiteral("Liberation Sans");
    FState.FontHeight = 15 * stemma_svg_detail::StemmaFontOfLine;
    FState.FontColor = stemma_svg_detail::StemmaBlack;
    FSvg.Text({}, {}, S, X, Y);
}

int32_t TStemmaSvgCanvas::Siglum(int32_t Nr, const QRect& R, bool Blue, bool Draw)
{
    // Draw is passed as false so that the measuring canvas paints nothing; the width is returned
    // even when no siglum can be written.
    const int32_t width = FMeasure.Siglum(Nr, R, Blue, false);
    if (!Draw || FFormat == nullptr || Nr < 1 || Nr > FFormat->nSigla())
        return width;
    const TSiglum& sig = FFormat->Sigla[size_t(Nr - 1)];
    const TStemmaSiglumParts parts = StemmaSiglumParts(sig.Txt);
    const double h = R.height() * stemma_svg_detail::StemmaFontOfLine;
    FState.FontColor = Blue ? stemma_svg_detail::StemmaBlue : stemma_svg_detail::StemmaBlack;
    FState.FontName = FontName(sig.Font1);
    FState.FontHeight = h;
    FSvg.BeginText({});
    FSvg.Text({}, {}, parts.First, R.left() + 3, R.top());
    if (!parts.Rest.isEmpty()) {
        FState.FontName = FontName(sig.Font2);
        // For a rectangle 20 high h is 15; Size 80 makes the rest 12 high, and Position 20 passes
        // an offset of 3.
        FState.FontHeight = h * sig.Size / 100.0;
        // The split dropped the blank, so it is put back here.
        FSvg.TextCont({}, {}, QLatin1Char(' ') + parts.Rest, 0, h * sig.Position / 100.0);
    }
    FSvg.EndText();
    return width;
}

void TStemmaSvgCanvas::Circle(const QRect& R)
{
    FState.PenColor = stemma_svg_detail::StemmaBlack;
    FState.PenWidth = 1;
    FState.BrushStyle = TSVGCanvas::TBrushStyle::Clear;
    // QRect::center rounds to whole pixels; with QRectF a circle from x = 27, 6 wide, gets its
    // centre at exactly 30 and radius 3.
    const QRectF r(R.left(), R.top(), R.width(), R.height());
    FSvg.Ellipse({}, {}, r.center().x(), r.center().y(), r.width() / 2, r.height() / 2);
}

void TStemmaSvgCanvas::Line(QPoint A, QPoint B, uint32_t Color)
{
    FState.PenColor = Color;
    FState.PenWidth = 2;
    FState.PenStyle = TSVGCanvas::TPenStyle::Solid;
    FSvg.Line({}, {}, A.x(), A.y(), B.x(), B.y());
}
