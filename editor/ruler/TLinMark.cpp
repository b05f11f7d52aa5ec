/*
 * Draws the ruler's markers and passes mouse actions on them to the ruler. A press starts a drag,
 * moves go to TLineal::MarkMoved, which snaps and limits the position and calls back SetPos, and
 * the release has UserFormat send the result. SetPos relies on the ruler's current zoom and
 * origin. Tab markers add mirroring for right-to-left text and deletion by dragging out.
 */
#include "editor/ruler/TLinMark.h"

#include "editor/ruler/TLineal.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

// Equals LinealFarOutside in TLineal.cpp, which XPos2Pixel returns for NoPos; the two must change
// together.
constexpr int32_t FarOutside = int32_t(0xC0000001);
constexpr int32_t HiddenLeft = -1000;

}  // namespace

TLinMark::TLinMark(TLineal& Ruler, TLinMarkArt Art) : QWidget(&Ruler), FRuler(Ruler), FArt(Art)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    PlaceVertically();
}

void TLinMark::PlaceVertically()
{
    const int32_t H = FRuler.height();
    // In a ruler 26 pixels high h is 10: the indent takes rows 0 to 9, the left margin 11 to 20,
    // the right margin 11 to 25 and lmAll 20 to 25.
    const int32_t h = (H - 6) / 2;
    switch (FArt) {
    case TLinMarkArt::lmAll: setGeometry(x(), H - 6, MarkWidth, 6); break;
    case TLinMarkArt::lmLeft: setGeometry(x(), h + 1, MarkWidth, h); break;
    case TLinMarkArt::lmIndent: setGeometry(x(), 0, MarkWidth, h); break;
    case TLinMarkArt::lmRight: setGeometry(x(), h + 1, MarkWidth, h + 5); break;
    case TLinMarkArt::lmTab: setGeometry(x(), H / 2 - 6, MarkWidth, h + 8); break;
    }
}

void TLinMark::SetPos(int32_t Value)
{
    FPos = Value;
    // Margins and indent count from the column's left edge even in right-to-left text, hence true
    // for NoRTL.
    const int32_t px = FRuler.XPos2Pixel(Value, true);
    move(px == FarOutside ? FarOutside : px - MarkWidth / 2, y());
}

void TLinMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int32_t w = width() - 1;
    const int32_t ht = height();
    QPolygon shape;
    switch (FArt) {
    case TLinMarkArt::lmAll: shape << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, ht - 1) << QPoint(0, ht - 1); break;
    case TLinMarkArt::lmLeft:
        shape << QPoint(w / 2, 0) << QPoint(w, ht - 5) << QPoint(w, ht - 1) << QPoint(0, ht - 1) << QPoint(0, ht - 5);
        break;
    case TLinMarkArt::lmIndent:
        shape << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, 4) << QPoint(w / 2, ht - 1) << QPoint(0, 4);
        break;
    case TLinMarkArt::lmRight:
        shape << QPoint(w / 2, 0) << QPoint(w, ht - 10) << QPoint(w, ht - 1) << QPoint(0, ht - 1) << QPoint(0, ht - 10);
        break;
    case TLinMarkArt::lmTab: return;
    }
    painter.setBrush(palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawPolygon(shape);
}

int32_t TLinMark::RulerX(QMouseEvent* event) const
{
    // The marker moves during the drag, so the event's x, relative to the marker, needs the
    // marker's own place added.
    return x() + int32_t(event->position().x());
}

void TLinMark::mousePressEvent(QMouseEvent*)
{
    Drag = true;
}

void TLinMark::mouseMoveEvent(QMouseEvent* event)
{
    if (Drag)
        FRuler.MarkMoved(*this, RulerX(event), (event->modifiers() & Qt::AltModifier) != 0);
}

void TLinMark::mouseReleaseEvent(QMouseEvent*)
{
    Drag = false;
    FRuler.UserFormat(*this);
}

void TLinMark::mouseDoubleClickEvent(QMouseEvent*)
{
    FRuler.MarkDoubleClicked();
}

// ---- tab stops ----

TLinTab::TLinTab(TLineal& Ruler) : TLinMark(Ruler, TLinMarkArt::lmTab)
{
}

// Typ must be set before this call, since it decides whether the marker is moved out of sight.
// Tabs count from the start edge, so their pixel is mirrored in right-to-left text.
void TLinTab::SetPos(int32_t Value)
{
    FPos = Value;
    if (Typ == 0) {
        move(HiddenLeft, y());
        return;
    }
    const int32_t px = FRuler.XPos2Pixel(Value);
    move(px == FarOutside ? FarOutside : px - MarkWidth / 2, y());
}

void TLinTab::paintEvent(QPaintEvent*)
{
    if (Typ == 0 || Outside)
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 2));
    const int32_t w = width();
    const int32_t bottom = height() - 1;
    painter.drawLine(w / 2, 8, w / 2, bottom);
    const bool rtl = FRuler.IsRTL();
    // 'L' points right in left-to-right text and left in right-to-left text; 'R' does the
    // opposite.
    const bool towardsRight = (Typ == 'L') != rtl;
    if (Typ == 'C') {
        painter.drawLine(w / 2, bottom, 0, bottom);
        painter.drawLine(w / 2, bottom, w - 1, bottom);
    } else if (Typ == 'L' || Typ == 'R') {
        painter.drawLine(w / 2, bottom, towardsRight ? w - 1 : 0, bottom);
    }
    if ((Typ == 'C' || Typ == 'L' || Typ == 'R') && Fill != 0) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(8);
        painter.setFont(font);
        painter.setPen(Qt::red);
        const QChar shown = Fill == 1 ? QChar(rtl ? u'<' : u'>') : QChar(Fill);
        painter.drawText(QRect(0, 0, w, 8), Qt::AlignHCenter | Qt::AlignBottom, QString(shown));
    }
}

void TLinTab::mousePressEvent(QMouseEvent* event)
{
    TLinMark::mousePressEvent(event);
    // FPos changes during the drag, so UserFormat needs this copy to name the tab it deletes.
    OldPos = FPos;
}

// Out of the ruler a tab marker disappears; released there it deletes its tab.
void TLinTab::mouseMoveEvent(QMouseEvent* event)
{
    if (!Drag)
        return;
    const QPoint inRuler(RulerX(event), y() + int32_t(event->position().y()));
    FRuler.MarkMoved(*this, inRuler.x(), (event->modifiers() & Qt::AltModifier) != 0);
    // MarkMoved keeps the position within the column, so leaving the ruler is judged by the
    // pointer itself.
    const bool outside = !FRuler.rect().contains(inRuler);
    if (outside != Outside) {
        Outside = outside;
        update();
    }
}

void TLinTab::mouseReleaseEvent(QMouseEvent*)
{
    if (Outside) {
        // NoPos is negative, which makes UserFormat send the deletion at OldPos without a new tab.
        SetPos(NoPos);
        Outside = false;
    }
    Drag = false;
    FRuler.UserFormat(*this);
}

// Steps from C to L to R and back to C. OldPos comes from the press that Qt delivers before a
// double click, so the tab is replaced where it stands.
void TLinTab::mouseDoubleClickEvent(QMouseEvent*)
{
    if (Typ == 'C')
        Typ = 'L';
    else if (Typ == 'L')
        Typ = 'R';
    else if (Typ == 'R')
        Typ = 'C';
    update();
    FRuler.UserFormat(*this);
}
