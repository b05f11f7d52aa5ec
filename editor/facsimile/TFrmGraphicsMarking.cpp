// The graphics viewer's marking: activities, the mouse and keys on the
// selection, links made from it, copied, dragged and found again.

#include "editor/TNotifyScrollBox.h"
#include "editor/facsimile/FacsimileLinks.h"
#include "editor/facsimile/FacsimileTranscription.h"
#include "editor/facsimile/TFacsimileParts.h"
#include "editor/facsimile/TFrmGraphics.h"
#include "editor/facsimile/TGraphDrag.h"
#include "editor/links/TGraphicLink.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScrollBar>
#include <QToolButton>

namespace graphics_marking_detail {

QString ActivityName(int32_t activity)
{
    switch (activity) {
    case TFrmGraphics::MarkRectangles: return QObject::tr("Mark (rectangles)");
    case TFrmGraphics::FindLink: return QObject::tr("Find Text");
    case TFrmGraphics::MarkPolygons: return QObject::tr("Mark (polygons)");
    default: return QObject::tr("Move");
    }
}

void Beep()
{
    TAppContext::Current().UI().Beep();
}

}  // namespace graphics_marking_detail

// ---- activities ----

void TFrmGraphics::SetActivity(int32_t activity)
{
    FMarks.SetActivity(activity);
    ShowActivity();
}

void TFrmGraphics::ToggleActivity(int32_t activity)
{
    FMarks.ToggleActivity(activity);
    ShowActivity();
}

void TFrmGraphics::ShowActivity()
{
    const int32_t activity = Activity();
    TBActivity->setIcon(GraphicsActivityIcon(activity));
    TBActivity->setText(graphics_marking_detail::ActivityName(activity));
    TBActivity->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The three actions are created as a set, so testing the first stands for all of them. With
    // Move as the activity none of the three is checked.
    if (FMarkRectanglesAction != nullptr) {
        FMarkRectanglesAction->setChecked(activity == MarkRectangles);
        FMarkPolygonsAction->setChecked(activity == MarkPolygons);
        FFindLinkAction->setChecked(activity == FindLink);
    }
    PB->update();
    UpdateCursor(QApplication::keyboardModifiers());
}

// ---- the mouse ----

void TFrmGraphics::MarkingMouseDown(QMouseEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Ctrl+Shift on an existing selection starts a drag in whichever activity is set, so this test
    // has to come before the link search and before FMarks sees the press. With nothing marked the
    // same keys fall through to ordinary marking.
    if (!FMarks.IsEmpty() && (mods & Qt::ShiftModifier) && ctrl) {
        StartLinkDrag();
        return;
    }
    // The event gives a point in the zoomed box. The selection and the link search work in picture
    // coordinates, so the zoom is taken out first.
    const TPoint at = FacsimilePicturePoint(event->position().toPoint(), FZoom);
    if (Activity() == FindLink) {
        // The result is ignored: a click that finds no link leaves the selection as it was.
        FindLinkAt(at);
        return;
    }
    FMarks.MouseDown(at, ctrl);
    PB->update();
}

void TFrmGraphics::MarkingMouseMove(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Both forms of the point are needed, the picture point for the selection and the box point
    // for scrolling, which compares it with the scroll position.
    const QPoint boxPoint = event->position().toPoint();
    FMarks.MouseMove(FacsimilePicturePoint(boxPoint, FZoom));
    PB->update();
    FollowMarkingDrag(boxPoint);
}

// The view follows a marking drag past its edges; the pointer goes back
// onto the edge it passed, so that holding it there keeps scrolling.
void TFrmGraphics::FollowMarkingDrag(QPoint boxPoint)
{
    const QSize client = ClientSize();
    const QPoint scroll = Scroll();
    QScrollBar* h = FScrollBox->horizontalScrollBar();
    QScrollBar* v = FScrollBox->verticalScrollBar();
    // Each axis is worked out by itself. The scroll bar's maximum plus the client width gives the
    // full width of the content, which limits how far the view may go.
    const QPoint next(MarkingAutoScroll(boxPoint.x(), scroll.x(), client.width(), h->maximum() + client.width()),
                      MarkingAutoScroll(boxPoint.y(), scroll.y(), client.height(), v->maximum() + client.height()));
    if (next == scroll)
        return;
    SetScroll(next);
    QWidget* viewport = FScrollBox->viewport();
    QPoint edge = viewport->mapFromGlobal(QCursor::pos());
    // The tests use the scroll position from before SetScroll, since boxPoint was measured against
    // that one. With a scroll of 100 and a client width of 400 the view showed 100 to 500, so a
    // point at 520 puts the pointer at viewport x 399. An axis that was not passed keeps the
    // pointer's real coordinate.
    if (boxPoint.x() < scroll.x())
        edge.setX(0);
    else if (boxPoint.x() > scroll.x() + client.width())
        edge.setX(client.width() - 1);
    if (boxPoint.y() < scroll.y())
        edge.setY(0);
    else if (boxPoint.y() > scroll.y() + client.height())
        edge.setY(client.height() - 1);
    QCursor::setPos(viewport->mapToGlobal(edge));
}

// ---- keys ----

bool TFrmGraphics::IsMarkingKey(const QKeyEvent* key) const
{
    // Has to agree with HandleMarkingKey: the first group is handled there in every activity, the
    // letters and arrows only while marking rectangles. A key added to one switch needs its place
    // in the other.
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_L:
    case Qt::Key_W:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return Activity() == MarkRectangles;
    default:
        return false;
    }
}

bool TFrmGraphics::HandleMarkingKey(QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool marking = Activity() == MarkRectangles || Activity() == MarkPolygons;
    const auto arrow = [&](TFacsimileSelection::TArrow direction) {
        // A move that changes nothing skips the repaint and the scrolling, but the key still
        // counts as handled.
        if (FMarks.MoveByArrow(direction, shift, mods & Qt::ControlModifier)) {
            PB->update();
            ScrollSelectionIntoView();
        }
        return true;
    };
    switch (key->key()) {
    case Qt::Key_Backspace:
        if (FMarks.Backspace())
            PB->update();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter continues the work on the marked area: with the transcription bar shown it opens
        // the edit for the word, otherwise it copies the selection as a link. In Move and Find
        // Text it does nothing.
        if (marking) {
            if (Transcribing())
                OpenTranscriptEdit();
            else
                CopySelectionAsLink();
        }
        return true;  // swallowed, no beep
    case Qt::Key_Escape:
        FMarks.Clear();
        PB->update();
        return true;
    default:
        break;
    }
    if (Activity() != MarkRectangles)
        return false;
    switch (key->key()) {
    // Shift+L asks for a new paragraph as well as the next line.
    case Qt::Key_L: ProposeNextLine(shift); return true;
    case Qt::Key_W: ProposeNextWord(); return true;
    case Qt::Key_Left: return arrow(TFacsimileSelection::ArrowLeft);
    case Qt::Key_Right: return arrow(TFacsimileSelection::ArrowRight);
    case Qt::Key_Up: return arrow(TFacsimileSelection::ArrowUp);
    case Qt::Key_Down: return arrow(TFacsimileSelection::ArrowDown);
    default: return false;
    }
}

// ---- proposals ----

void TFrmGraphics::ProposeNextWord()
{
    if (!FMarks.ProposeNextWord())
        return;
    PB->update();
    ScrollSelectionIntoView();
}

void TFrmGraphics::ProposeNextLine(bool paragraph)
{
    if (!FMarks.ProposeNextLine())
        return;
    PB->update();
    ScrollSelectionIntoView();
    // The break goes in only after a next line was really proposed, because a failed proposal has
    // already returned above. Without a target part the line stays proposed and no text changes.
    if (!paragraph)
        return;
    if (TNotFile* target = TranscriptionTarget())
        FacsimileTranscription::InsertParagraphBreak(*target);
}

// ---- links ----

std::unique_ptr<TGraphicLink> TFrmGraphics::MakeLink(TDCFile* part)
{
    // No area means no link, so callers must be ready for a null result. The caller owns the link
    // it gets.
    const std::optional<TPolygonArray> area = FMarks.LinkArea();
    if (!area)
        return nullptr;
    return MakeGraphicLink(part, FAddress, *area, Params());
}

bool TFrmGraphics::CopySelectionAsLink()
{
    // Made without a part, as the copy is not yet tied to any text. An empty selection, a link
    // that can't be made and a failed copy all end in the same beep.
    const std::unique_ptr<TGraphicLink> link = FMarks.IsEmpty() ? nullptr : MakeLink(nullptr);
    if (!link || !link->QRXCopy()) {
        graphics_marking_detail::Beep();
        return false;
    }
    // After a successful copy the next child window becomes active; without a host or an MDI area
    // the copy still counts as done.
    if (TWindowHost* host = TWindowHost::Current())
        if (QMdiArea* area = host->MdiArea())
            area->activateNextSubWindow();
    return true;
}

bool TFrmGraphics::StartLinkDrag()
{
    return !FMarks.IsEmpty() && FDragAppInterface->StartDrag();
}

bool TFrmGraphics::FindLinkAt(TPoint p)
{
    // The part of the last hit is handed to the search and replaced only by a new hit, so a miss
    // in between does not lose it.
    const std::optional<TFoundGraphicLink> found = FindGraphicLinkAt(FAddress, p, FLastTargetFile);
    if (!found)
        return false;
    SetSelection(found->Area);
    FLastTargetFile = found->Part;
    ShowFoundGraphicLink(*found, this);
    return true;
}
