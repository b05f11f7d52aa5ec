/*
 * Sizes the popup once, in the constructor, by running the drawing routine in measuring mode, and
 * runs the same routine with painting on whenever Qt asks for a repaint. Both passes must get the
 * same format, witnesses, realm and readings, or the drawing no longer fits the window. The format
 * is held by reference and has to outlive the popup.
 */
#include "dialogs/sigla/TShowStemma.h"

#include "dialogs/formatdescription/TItemCanvas.h"
#include "dialogs/sigla/WitnessGroupsDrawing.h"
#include "platform/TAppContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int32_t StemmaPointerOffset = 15;
constexpr int32_t StemmaScreenDpi = 96;

}  // namespace

TShowStemma::TShowStemma(QWidget* owner, TDateiFormat& format, std::vector<TBlockMs> mss, int32_t realm,
                         std::vector<TWitnessReading> readings)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), FFormat(format), FMss(std::move(mss)), FRealm(realm),
      FReadings(std::move(readings))
{
    setObjectName(QStringLiteral("ShowStemma"));
    setWindowTitle(QStringLiteral("Witness grouping"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    FSize = Measure();
    resize(FSize);
    QRect at(QCursor::pos() + QPoint(StemmaPointerOffset, StemmaPointerOffset), FSize);
    if (owner != nullptr) {
        const QRect room(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        // Right and bottom are limited first, left and top last, so a popup larger than its owner
        // keeps its top left corner inside. With an owner spanning 0 to 799, a popup 300 wide at
        // 600 moves to 500.
        at.moveRight(std::min(at.right(), room.right()));
        at.moveBottom(std::min(at.bottom(), room.bottom()));
        at.moveLeft(std::max(at.left(), room.left()));
        at.moveTop(std::max(at.top(), room.top()));
    }
    move(at.topLeft());
}

QSize TShowStemma::Measure()
{
    // One pixel is enough, as the routine is called here without painting.
    TImageTarget image(QSize(1, 1), StemmaScreenDpi);
    TDeviceContext dc(image, TAppContext::Current().Global<TFontStore>());
    return DrawWitnessGroups(FFormat, dc, FMss, FRealm, FReadings, false);
}

void TShowStemma::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    TItemCanvas canvas(painter, rect());
    canvas.DC().FillRect(0, 0, width(), height(), TBrush{false, 0xFFFFFF});
    DrawWitnessGroups(FFormat, canvas.DC(), FMss, FRealm, FReadings, true);
}

void TShowStemma::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
