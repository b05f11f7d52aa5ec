/*
 * Lays the star field over the background of a client widget and runs it from timers. Start reuses
 * the client's overlay or makes one, and Restart reads the settings, fits the picture to the
 * client and adds a timer. Each tick paints into the kept picture, and paintEvent only copies from
 * it. A mouse press, Esc or an empty picture leads to Stop, which hides the overlay and leaves its
 * deletion to the event loop.
 */
#include "app/starfield/TStarFieldOverlay.h"

#include "app/viewhandlers/TViewCommands.h"
#include "core/files/TQRXIniFile.h"
#include "platform/TAppContext.h"
#include "platform/TTimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace star_field_overlay_detail {

const QString OverlayName = QStringLiteral("StarField");

}  // namespace star_field_overlay_detail

TStarFieldOverlay::TStarFieldOverlay(QWidget& client)
    : QWidget(&client), FClient(client), FField(TAppContext::Current().Random())
{
    setObjectName(star_field_overlay_detail::OverlayName);
    // paintEvent covers its whole area from the picture, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    FClient.installEventFilter(this);
    // Esc anywhere in the program stops the flight.
    qApp->installEventFilter(this);
}

TStarFieldOverlay::~TStarFieldOverlay()
{
    qApp->removeEventFilter(this);
}

TStarFieldOverlay* TStarFieldOverlay::Of(QWidget& client)
{
    return client.findChild<TStarFieldOverlay*>(star_field_overlay_detail::OverlayName, Qt::FindDirectChildrenOnly);
}

TStarFieldOverlay& TStarFieldOverlay::Start(QWidget& client)
{
    TStarFieldOverlay* overlay = Of(client);
    if (overlay == nullptr)
        overlay = new TStarFieldOverlay(client);
    overlay->Restart();
    return *overlay;
}

void TStarFieldOverlay::Restart()
{
    FSettings.Read(Settings());
    FollowClient();
    FField.Initialise(FClient.size(), FSettings);
    // Timers from earlier starts go on running beside the new one, so starting twice moves the
    // field two steps in 50 ms.
    auto timer = NewTimer(TStarField::TickMs, [this] { Tick(); });
    timer->Start();
    FTimers.push_back(std::move(timer));
    lower();
    show();
}

void TStarFieldOverlay::FollowClient()
{
    setGeometry(FClient.rect());
    // A resize of the client reaches eventFilter twice, through the client's filter and the
    // application's; the second call ends here.
    if (FPicture.size() == FClient.size())
        return;
    QImage picture(FClient.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (!FPicture.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(0, 0, FPicture);
    }
    FPicture = std::move(picture);
}

// Nothing to draw on (a client of no size) stops the flight.
void TStarFieldOverlay::Tick()
{
    if (FPicture.isNull()) {
        Stop();
        return;
    }
    {
        QPainter painter(&FPicture);
        FField.Tick(painter, TAppContext::Current().Clock().Now());
    }
    update();
}

int32_t TStarFieldOverlay::RunningTimers() const
{
    return int32_t(std::count_if(FTimers.begin(), FTimers.end(), [](const auto& t) { return t->IsActive(); }));
}

// The timers are only stopped: Stop may run inside a tick of one of them.
void TStarFieldOverlay::Stop()
{
    for (const auto& timer : FTimers)
        timer->Stop();
    FStopped = true;
    setObjectName(QString());  // the next start makes a new field
    hide();
    deleteLater();
}

void TStarFieldOverlay::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), FPicture, event->rect());
}

void TStarFieldOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Stop();
}

// Scrolling the MDI area moves every child of its viewport; the field
// stays where the background is.
void TStarFieldOverlay::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // move() brings another move event, which finds the position at 0, 0 and ends there.
    if (pos() != QPoint(0, 0))
        move(0, 0);
}

bool TStarFieldOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FClient && event->type() == QEvent::Resize)
        FollowClient();
    // FStopped keeps a key press from stopping the overlay again while its deletion is pending;
    // Esc still goes on to its receiver.
    if (!FStopped && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        Stop();
    return QWidget::eventFilter(watched, event);
}

void InstallStarField()
{
    ViewCommands().StarField = [](QWidget& client) { TStarFieldOverlay::Start(client); };
}
