#include "editor/roadmap/TMsHint.h"

#include "core/witnesses/WitnessLists.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "dialogs/sigla/SiglaRowDrawing.h"
#include "document/format/TDateiFormat.h"
#include "platform/TAppContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QFontMetrics>
#include <QPainter>

namespace ms_hint_detail {

constexpr int32_t MsHintMargin = 5;    // pixels inside the frame
constexpr int32_t MsHintMaxWidth = 400;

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
    TImageTarget image(QSize(1, 1), 96);
    TDeviceContext dc(image, TAppContext::Current().Global<TFontStore>());
    DrawSiglaRow(FFrm, dc, {FMs}, ms_hint_detail::MsHintMaxWidth, FFontHeight, QString(), false);
    // The row measures its height only; the siglum's text gives the width.
    FContentWidth = std::max(QFontMetrics(f).horizontalAdvance(FFrm.MsToSiglum(FMs)), FFontHeight);
    resize(FLeftSpace + FContentWidth + 2 * ms_hint_detail::MsHintMargin + 7, FTopSpace + FFontHeight + 6 + 10);
}

void TMsHint::PaintContent(QPainter& painter, const QRect& panel)
{
    painter.setPen(QPen(ms_hint_detail::MsHintColor(FColor), 3));
    painter.drawRect(panel.adjusted(1, 1, -2, -2));
    const QRect inner = panel.adjusted(ms_hint_detail::MsHintMargin, FFontHeight / 4, -3, -3);
    TItemCanvas canvas(painter, inner);
    canvas.DC().SetTextColor(0);
    if (DrawSiglaRow(FFrm, canvas.DC(), {FMs}, inner.width(), FFontHeight, QString(), true) <= 0) {
        painter.setPen(Qt::black);
        painter.drawText(inner, MsToText(FMs));
    }
}
