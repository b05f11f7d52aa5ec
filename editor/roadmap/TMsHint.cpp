/*
 * Measures the label when constructed and sizes the window around it, then paints a coloured frame
 * and the label whenever TPaintHint asks for the content. The font height is fixed in pixels, so
 * the measured width still fits when the text is drawn.
 */
#include "editor/roadmap/TMsHint.h"

#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"

#include <QFontMetrics>
#include <QPainter>

namespace ms_hint_detail {

constexpr int32_t MsHintMargin = 5;    // pixels inside the frame

// Red is the lowest byte: 0x0000FF gives red, 0xFF0000 blue.
QColor MsHintColor(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace ms_hint_detail

TMsHint::TMsHint(QWidget* owner, TDateiFormat& AFrm, const TMs& AMs, uint32_t AColor)
    : TPaintHint(owner), FFrm(AFrm), FMs(AMs), FColor(AColor)
{
    QFont f = font();
    f.setPixelSize(FFontHeight);
    setFont(f);
    FContentWidth = QFontMetrics(f).horizontalAdvance(Label());
    // The base constructor has already set both spacers, which the panel leaves out again.
    resize(FLeftSpace + FContentWidth + 2 * ms_hint_detail::MsHintMargin + 7, FTopSpace + FFontHeight + 6 + 10);
}

// The siglum that stands for this witness alone, else the witness's number.
QString TMsHint::Label() const
{
    const QString siglum = FFrm.MsToSiglumNr(FMs) > 0 ? FFrm.MsToSiglum(FMs) : QString();
    return siglum.isEmpty() ? MsToText(FMs) : siglum;
}

void TMsHint::PaintContent(QPainter& painter, const QRect& panel)
{
    painter.setPen(QPen(ms_hint_detail::MsHintColor(FColor), 3));
    painter.drawRect(panel.adjusted(1, 1, -2, -2));
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(panel.adjusted(ms_hint_detail::MsHintMargin, FFontHeight / 4, -3, -3),
                     Qt::AlignLeft | Qt::AlignTop, Label());
}
