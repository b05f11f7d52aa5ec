/*
 * Shows a linked picture, or the marked area of it, in a frameless popup around a screen point.
 * Create loads the picture and makes the popup; ShowHint then shows it and takes the mouse, so
 * that moving off the popup closes it. Double click and context menu open the picture elsewhere
 * and close the popup as well. Closing also frees it.
 */
#include "dialogs/links/TGraphicsHint.h"

#include "core/SystemHelpers.h"
#include "core/numbers/Geometry.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TGraphicLink.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int Border = 1;

// Without an area the whole picture is shown. Right and Bottom count as just outside the area,
// while QRect's corners lie inside: 10 to 20 becomes 10 to 19, ten pixels wide.
QRect AreaBox(const TGraphicLink& link, const QImage& image)
{
    if (link.Area.empty())
        return image.rect();
    const TRect r = PolygonsBounds(link.Area);
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

// Centred on P, moved back onto the screen where it would stick out.
QPoint PlaceOnScreen(QSize size, QPoint P)
{
    // A 200 by 100 popup at (50, 40) would start at (-50, -10); on a screen beginning at (0, 0) it
    // is moved to (0, 0). Off every screen it stays centred.
    QRect r(QPoint(P.x() - size.width() / 2, P.y() - size.height() / 2), size);
    if (const QScreen* screen = QGuiApplication::screenAt(P)) {
        const QRect s = screen->availableGeometry();
        // s.right() is the last pixel inside, hence the + 1: on 0 to 1919 a width of 200 may start
        // at 1720 at most. std::max keeps the bounds in order for a popup wider than the screen,
        // as std::clamp requires; its left edge then stays visible.
        r.moveLeft(std::clamp(r.left(), s.left(), std::max(s.left(), s.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), s.top(), std::max(s.top(), s.bottom() - r.height() + 1)));
    }
    return r.topLeft();
}

}  // namespace

TGraphicsHint* TGraphicsHint::Create(QWidget* AOwner, const TGraphicLink& AGraphicLink, QPoint GlobalPos)
{
    QImage image;
    // Callers must expect null when no picture could be had.
    if (TFacsimileServices::Current().LoadPicture(AGraphicLink.StoredFileName(), image).isEmpty() || image.isNull())
        return nullptr;
    // The popup stays open after this call returns, so it owns a copy and does not depend on the
    // caller's link.
    auto copy = std::make_unique<TGraphicLink>(nullptr, -1);
    copy->Assign(AGraphicLink);
    return new TGraphicsHint(AOwner, std::move(copy), image, GlobalPos);
}

TGraphicsHint::TGraphicsHint(QWidget* AOwner, std::unique_ptr<TGraphicLink> ALink, const QImage& AImage,
                             QPoint GlobalPos)
    : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint), GL(std::move(ALink))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, moves would be reported only while a button is held.
    setMouseTracking(true);
    FBox = AreaBox(*GL, AImage);
    Img = new QLabel(this);
    Img->setPixmap(QPixmap::fromImage(AImage.copy(FBox)));
    Img->setStyleSheet(QStringLiteral("background: white; border: %1px solid gray;").arg(Border));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Border, Border, Border, Border);
    layout->addWidget(Img);
    // Layout margin and label border each take Border on both sides, plus one spare pixel: a 100
    // by 50 area gives 105 by 55.
    const QSize size = FBox.size() + QSize(4 * Border + 1, 4 * Border + 1);
    resize(size);
    move(PlaceOnScreen(size, GlobalPos));
}

TGraphicsHint::~TGraphicsHint() = default;

void TGraphicsHint::ShowHint()
{
    show();
    // After show(), since only a visible widget can grab the mouse. The grab is what brings moves
    // outside the popup to mouseMoveEvent.
    grabMouse();
}

void TGraphicsHint::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TGraphicsHint::mouseMoveEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint()))
        close();
}

void TGraphicsHint::mouseDoubleClickEvent(QMouseEvent*)
{
    OpenInViewer();
}

void TGraphicsHint::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Open in viewer"), this, [this] { OpenInViewer(); });
    menu.addAction(tr("Open"), this, [this] { OpenFile(); });
    menu.exec(event->globalPos());
}

void TGraphicsHint::changeEvent(QEvent* event)
{
    // Losing activation alone does not close the popup: another window of this program must have
    // the focus. Switching to a different program leaves it open.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() &&
        QGuiApplication::applicationState() == Qt::ApplicationActive && windowHandle() != nullptr &&
        QGuiApplication::focusWindow() != nullptr && QGuiApplication::focusWindow() != windowHandle())
        close();
    QWidget::changeEvent(event);
}

void TGraphicsHint::OpenInViewer()
{
    // The link is used before close(), because closing frees the popup together with its link.
    GL->FindTarget();
    close();
}

void TGraphicsHint::OpenFile()
{
    ShellOpen(GL->StoredFileName());
    close();
}
