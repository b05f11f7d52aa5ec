/*
 * Draws the stemma's texts, sigla, circles and lines on a QPainter owned by the caller. Plain text
 * uses one font sized from the height given at construction; a siglum gets two fonts from its
 * entry in the format. Siglum also serves for measuring: without Draw it returns the width and
 * leaves the painter alone.
 */
#include "editor/stemma/TStemmaPainterCanvas.h"

#include "document/format/TDateiFormat.h"
#include "witnesses/stemma/TStemmaSvgCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace stemma_painter_detail {
QColor StemmaQColor(uint32_t c)
{
    // Red sits in the lowest byte and blue in the third: 0x0000FF gives red, 0xFF0000 blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
}  // namespace stemma_painter_detail

TStemmaPainterCanvas::TStemmaPainterCanvas(QPainter& Painter, TDateiFormat* Format, int32_t h)
    : FPainter(Painter), FFormat(Format), FHeight(h), FFont(QStringLiteral("Liberation Sans"))
{
    // Integer division: a height of -15 gives 45 / 4 = 11 pixels. Qt refuses pixel sizes below 1,
    // hence the lower bound.
    FFont.setPixelSize(std::max(1, std::abs(h) * 3 / 4));
}

QFont TStemmaPainterCanvas::FontOf(int32_t FontNr, double PixelHeight) const
{
    // The base family stays when there is no format, the font number is negative or its name is
    // empty.
    QFont f(FFont);
    if (FFormat != nullptr && FontNr >= 0)
        if (const QString name = FFormat->IDToFontStr(FontNr); !name.isEmpty())
            f.setFamily(name);
    f.setPixelSize(std::max(1, int(std::lround(PixelHeight))));
    return f;
}

int32_t TStemmaPainterCanvas::TextWidth(const QString& S)
{
    return QFontMetrics(FFont).horizontalAdvance(S);
}

void TStemmaPainterCanvas::Text(int32_t X, int32_t Y, const QString& S)
{
    FPainter.setFont(FFont);
    FPainter.setPen(Qt::black);
    // Y is the top of the text, but drawText wants the baseline.
    FPainter.drawText(QPoint(X, Y + QFontMetrics(FFont).ascent()), S);
}

int32_t TStemmaPainterCanvas::Siglum(int32_t Nr, const QRect& R, bool Blue, bool Draw)
{
    // Nr counts from 1; a number outside the list has width 0 and draws nothing.
    if (FFormat == nullptr || Nr < 1 || Nr > FFormat->nSigla())
        return 0;
    const TSiglum& sig = FFormat->Sigla[size_t(Nr - 1)];
    const TStemmaSiglumParts parts = StemmaSiglumParts(sig.Txt);
    const double h = std::abs(FHeight) * 3 / 4.0;
    const QFont first = FontOf(sig.Font1, h);
    const QFont rest = FontOf(sig.Font2, h * sig.Size / 100.0);
    const QFontMetrics fm1(first);
    const int32_t w1 = fm1.horizontalAdvance(parts.First);
    const int32_t w2 = parts.Rest.isEmpty() ? 0 : QFontMetrics(rest).horizontalAdvance(QLatin1Char(' ') + parts.Rest);
    if (Draw) {
        const int32_t baseline = R.top() + fm1.ascent();
        FPainter.setPen(Blue ? QColor(Qt::blue) : QColor(Qt::black));
        FPainter.setFont(first);
        FPainter.drawText(QPoint(R.left() + 3, baseline), parts.First);
        if (!parts.Rest.isEmpty()) {
            FPainter.setFont(rest);
            // Position is a percentage of the height, positive downwards: with h = 11.25 and
            // Position = -30 the rest moves by lround(-3.375) = -3, three pixels up.
            FPainter.drawText(QPoint(R.left() + 3 + w1, baseline + int(std::lround(h * sig.Position / 100.0))),
                              QLatin1Char(' ') + parts.Rest);
        }
    }
    return w1 + w2;
}

void TStemmaPainterCanvas::Circle(const QRect& R)
{
    FPainter.setPen(QPen(Qt::black, 1));
    FPainter.setBrush(Qt::NoBrush);
    FPainter.drawEllipse(R);
}

void TStemmaPainterCanvas::Line(QPoint A, QPoint B, uint32_t Color)
{
    FPainter.setPen(QPen(stemma_painter_detail::StemmaQColor(Color), 2, Qt::SolidLine));
    FPainter.drawLine(A, B);
}
