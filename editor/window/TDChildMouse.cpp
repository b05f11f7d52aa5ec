/*
 * Turns mouse events into caret moves, selections, scrolling, zooming and object actions. A press
 * starts a selection, or hands the point to a drag or to the object beneath it. The selection mode
 * (0 none, 1 by character, 2 by word, 3 by paragraph) decides whether a move extends the selection
 * or only updates the hover cursor, and the release sets it back to 0. A double click stores what
 * it selected as an anchor, which later moves keep inside the selection. Dragging beyond an edge
 * scrolls one line and repeats from a timer. The anchor, activation time and hover point are
 * function statics, so all windows share them.
 */
#include "editor/window/TDChild.h"

#include "core/TPreferences.h"
#include "core/numbers/Units.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/part/TDCFile.h"
#include "editor/window/TDChildSeams.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TTimer.h"

#include <QApplication>
#include <QTimer>
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t NotchDelta = 120;
constexpr int32_t DragThreshold = 5;   // pixels a move must leave the click point
constexpr int32_t HoverDistance = 3;   // pixels before the hover object is looked up again
constexpr int32_t EdgeBand = 5;        // pixels at the edges that pace automatic scrolling

uint32_t Now()
{
    return TAppContext::Current().Clock().GetTickCount();
}

uint32_t DoubleClickTime()
{
    return uint32_t(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

int32_t DoubleClickWidth()
{
    return QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

double Distance(QPoint a, QPoint b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

bool IsWordGap(uint8_t b)
{
    return b == ' ' || b == '\r' || b == '\t' || b == 29;
}

}  // namespace

// ---- module-wide values ----

int32_t& TDChild::SelectAnchorFrom()
{
    // -1 means that no anchor exists yet; ClampToAnchor does nothing while either end is negative.
    static int32_t from = -1;
    return from;
}

int32_t& TDChild::SelectAnchorTo()
{
    static int32_t to = -1;
    return to;
}

uint32_t& TDChild::LastActivationTime()
{
    static uint32_t ticks = 0;
    return ticks;
}

QPoint& TDChild::LastHoverPoint()
{
    // Starts well outside the client area, so the first hover inside it is far enough away to look
    // up an object.
    static QPoint point(-100, -100);
    return point;
}

// ---- objects under a point ----

int32_t TDChild::ObjectClassAt(int32_t X, int32_t Y)
{
    if (F == nullptr)
        return 0;
    // An exception during the lookup counts as no object, so the caller gets 0 for that as well as
    // for a point without text.
    try {
        int32_t n = -1, m = -1;
        PosFromPoint(QPoint(X, Y), nullptr, nullptr, nullptr, &n, &m, false, true);
        if (n <= 0)
            return 0;
        if (F->GetChar(m) == '{')
            m = F->Pos2RightChar(m) - 1;
        return TDChildSeams::Current().ObjectClass(*F, n, m);
    } catch (...) {
        return 0;
    }
}

std::unique_ptr<TTextObject> TDChild::ObjectAt(int32_t X, int32_t Y)
{
    if (F == nullptr)
        return nullptr;
    try {
        int32_t n = -1, m = -1;
        PosFromPoint(QPoint(X, Y), nullptr, nullptr, nullptr, &n, &m, false, true);
        if (n <= 0)
            return nullptr;
        if (F->GetChar(m) == '{')
            m = F->Pos2RightChar(m) - 1;
        return TDChildSeams::Current().Object(*F, n, m);
    } catch (...) {
        return nullptr;
    }
}

// ---- buttons ----

bool TDChild::IgnoredAfterActivation()
{
    // The unsigned subtraction survives a wrap of the tick count: activated at 4294967290 and
    // asked at 10, it gives 16.
    return !Preferences().MoveCaretOnActivation && Now() - LastActivationTime() < DoubleClickTime();
}

void TDChild::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint P)
{
    if (F == nullptr || IgnoredAfterActivation() || Button != Qt::LeftButton)
        return;
    // DblClick stores the time and place after selecting a word, so a press soon after and close
    // by is a third click and takes the whole paragraph.
    if (Distance(P, ClickPoint) < DoubleClickWidth() / 2.0 && Now() - ClickTime < DoubleClickTime()) {
        SelectParagraph();
        return;
    }
    ClickPoint = P;
    if ((Shift & Qt::ShiftModifier) || InExtendedSelection()) {
        // Both are read before the caret moves. The old mark stays the fixed end, or the old caret
        // if nothing was marked: caret 40, no mark, a Shift press at 60 selects 40 to 60.
        const int32_t oldCaret = PosCaret;
        const int32_t oldMark = PosMark;
        Caret->Suspend();
        SetCaretToPoint(P);
        Caret->BeginMark();
        SetMarkPos(oldMark >= 0 ? oldMark : oldCaret);
        SetCaretActPos(PosCaret);
        SetCaretToActPos(true, false);
        SetMarkToActPos();
        CaretShow();
        return;
    }
    const uint8_t dragAndDrop = Preferences().DragAndDrop;
    // Value 4 rules out dragging in every window, value 3 only in those of class TxtWnd.
    const bool canDrag = !(dragAndDrop == 4 || (dragAndDrop == 3 && WindowClass() == TWindowClass::TxtWnd));
    if (canDrag && Caret->HitTest(P)) {
        // If no drag started, the press is a plain click into the selection: the selection goes
        // and the caret moves there. The selection mode is not set on this path.
        if (!TDChildSeams::Current().StartDrag(*this, P)) {
            Caret->EndMark();
            SetMarkPos(-1);
            SetCaretToPoint(P);
        }
        CaretShow();
        return;
    }
    if (Shift & Qt::ControlModifier) {
        // A click the object does not take falls through to ordinary selecting.
        if (std::unique_ptr<TTextObject> object = ObjectAt(P.x(), P.y()); object && object->Click(Shift)) {
            CaretShow();
            return;
        }
    }
    MouseSelectionMode() = 1;
    // The old mark goes before the caret moves, then is set again at the new caret. This empty
    // selection is what DragTo extends.
    Caret->EndMark();
    SetMarkPos(-1);
    SetCaretToPoint(P);
    SetMarkPos(PosCaret);
    Caret->BeginMark();
    CaretShow();
}

void TDChild::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint P)
{
    if (F == nullptr || Button != Qt::LeftButton)
        return;
    // Comes before the mode is looked at, so no pending scroll step outlives the button.
    StopAutoScroll();
    const int32_t mode = MouseSelectionMode();
    if (mode == 0) {
        CaretShow();
        return;
    }
    SetCaretToPoint(P);
    // Grows to whole words only once the selection crosses a gap between words; part of a single
    // word stays exactly as dragged.
    if (mode == 1 && Preferences().HighlightWords && PosMark >= 0 && SelectionHasWordGap())
        ExpandSelectionToWords();
    if (mode >= 2) {
        // Back at the anchor's start, or before it with only a command's
        // tags between (the same place on the screen): the selection is the
        // anchor, and does not grow.
        if (PosCaret <= SelectAnchorFrom() && PastCommandsAt(PosCaret) >= SelectAnchorFrom()) {
            SetMarkPos(SelectAnchorTo());
            MoveCaretTo(SelectAnchorFrom());
        }
        ClampToAnchor();
        // Only the end that left the anchor is rounded outwards, to a word in mode 2 and to a
        // paragraph in mode 3. With the anchor 100 to 110 and the caret at 137 in a word ending at
        // 140, the selection becomes 100 to 140.
        if (PosCaret < SelectAnchorFrom()) {
            if (mode == 2)
                MoveWordStart();
            else
                SetCaretActPos(F->AbsatzBeginn(PosCaret));
        } else if (PosCaret > SelectAnchorTo()) {
            if (mode == 2) {
                MoveWordEnd();
            } else {
                SetCaretActPos(F->Pos2LeftPos(F->ThisAbsatz(PosCaret)));
                CaretRightVisible();
            }
        }
        SetMarkToActPos();
        CaretMoved(true);
    }
    MouseSelectionMode() = 0;
    CaretShow();
}

bool TDChild::SelectionHasWordGap()
{
    int32_t n = 0, m = 0;
    CaretMarkToNM(n, m);
    // The end is exclusive. With nothing marked m is negative, so the loop does not run and the
    // answer is false.
    for (int32_t p = n; p < m; ++p)
        if (IsWordGap(F->GetChar(p)))
            return true;
    return false;
}

void TDChild::DblClick(Qt::KeyboardModifiers Shift, QPoint P)
{
    if (F == nullptr || IgnoredAfterActivation())
        return;
    int32_t n = -1, m = -1;
    bool inCharAfter = false;
    PosFromPoint(P, nullptr, nullptr, nullptr, &n, &m, true, false, &inCharAfter);
    const bool plain = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier));
    if (plain && !F->ReadOnly && n > 0) {
        // an object that does not take the double click (a command) leaves
        // it to the word selection
        const std::unique_ptr<TTextObject> object = TDChildSeams::Current().Object(*F, n, m);
        if (object && object->DblClick())
            return;
    }
    if (Shift & Qt::ShiftModifier) {
        SelectParagraph();
    } else {
        // The word of the character under the point: one after a command
        // starts past the command's tags, at the same place on the screen.
        if (inCharAfter)
            MoveCaretTo(PastCommandsAt(PosCaret));
        SelectWord();
        ClickPoint = P;
        ClickTime = Now();
    }
    int32_t from = 0, to = 0;
    CaretMarkToNM(from, to);
    SelectAnchorFrom() = from;
    // Without a selection the end is negative and the anchor shrinks to one place: 25 and -1 are
    // stored as 25 and 25.
    SelectAnchorTo() = to < 0 ? from : to;
    // Moves extend by whole words or paragraphs only if the button is still down. The anchor must
    // be stored by then, since DragTo and MouseUp rely on it in these modes.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton || FButtonHeld)
        MouseSelectionMode() = (Shift & Qt::ShiftModifier) ? 3 : 2;
}

// ---- moving ----

void TDChild::MouseMove(Qt::KeyboardModifiers Shift, QPoint P)
{
    // Keeps a slight tremor after a click from selecting anything. A distance of exactly 5 already
    // counts as a move.
    if (F == nullptr || Distance(P, ClickPoint) < DragThreshold)
        return;
    if (MouseSelectionMode() != 0)
        DragTo(P, Shift);
    else
        Hover(P, Shift);
    // A hover that was handled adds 5 in TimerTimer. Each of the next five moves uses one up
    // without restarting the timer, and Hover keeps the current cursor meanwhile.
    if (FHoverTag > 0) {
        --FHoverTag;
    } else {
        Timer->stop();
        Timer->start();
    }
    FClient->setToolTip(QString());
}

void TDChild::DragTo(QPoint P, Qt::KeyboardModifiers Shift)
{
    FHost.NotIdle();
    if (PosMark < 0) {
        SetMarkPos(PosCaret);
        Caret->BeginMark();
    }
    const int32_t height = FClient->height();
    const bool beyondEdge = P.y() <= 0 || P.y() >= height;
    // Beyond an edge the caret goes to the last whole line after the one
    // line scroll: placing it on a cut line would scroll again, and the
    // selection is to grow by one line a step.
    if (!beyondEdge) {
        SetCaretToPoint(P);
        if (MouseSelectionMode() >= 2) {
            ClampToAnchor();
            SetMarkToActPos();
        }
    }
    if (beyondEdge) {
        if (P.y() <= 0)
            ScrollUp(true);
        else
            ScrollDown(true);
        // With the last whole line ending at 580, a pointer at 620 puts the caret at 579. The
        // inner max keeps the upper bound from falling below 0, which std::clamp requires.
        SetCaretToPoint(QPoint(P.x(), std::clamp(P.y(), 0, std::max(LastWholeLineBottom() - 1, 0))));
        if (MouseSelectionMode() >= 2) {
            ClampToAnchor();
            SetMarkToActPos();
        }
        const int32_t pause = AutoScrollDelay(P.y());
        // With the caret at the first or last place of the text there is nothing more to take in,
        // so the repetition ends.
        if (PosCaret > PosFirst() && PosCaret < LastCaretPos())
            ScheduleAutoScroll(P, Shift, pause);
        else
            StopAutoScroll();
    } else {
        StopAutoScroll();
    }
    Caret->Refresh();
}

// The bottom of the last line shown whole (client pixels).
int32_t TDChild::LastWholeLineBottom()
{
    const int32_t height = FClient->height();
    int32_t bottom = height;
    // The top of entry k is the bottom of line k - 1, hence the start at 2. With a height of 590
    // and tops at 200, 400 and 600 the result is 400; if not even the first line fits, it is the
    // full height.
    for (int32_t k = 2; k <= FnZeilen && k < int32_t(FZeilen.size()); ++k) {
        const int32_t y = FineToPixelY(Mapping(), FZeilen[size_t(k)].YZeile);
        if (y > height)
            break;
        bottom = y;
    }
    return bottom;
}

void TDChild::Hover(QPoint P, Qt::KeyboardModifiers Shift)
{
    Qt::CursorShape cursor = FHoverTag > 0 ? FClient->cursor().shape() : Qt::IBeamCursor;
    if (Distance(P, LastHoverPoint()) > HoverDistance) {
        // The point is stored only when a lookup is made, so slow movement adds up: of two 2-pixel
        // steps the same way, the second triggers it.
        LastHoverPoint() = P;
        if (const std::unique_ptr<TTextObject> object = ObjectAt(P.x(), P.y()))
            TDChildSeams::Current().GetCursor(*object, Shift, cursor);
    }
    // The arrow over the selection gives way to a cursor chosen by the object.
    if (cursor == Qt::IBeamCursor && Caret->HitTest(P))
        cursor = Qt::ArrowCursor;
    FClient->setCursor(cursor);
}

void TDChild::TimerTimer()
{
    Timer->stop();
    // The pointer is asked for again, because it may have left the client area since the move that
    // started the timer.
    const QPoint p = FClient->mapFromGlobal(QCursor::pos());
    if (!FClient->rect().contains(p))
        return;
    const std::unique_ptr<TTextObject> object = ObjectAt(p.x(), p.y());
    if (object && TDChildSeams::Current().CanHover(*object) && object->Hover(p))
        FHoverTag += 5;
}

// ---- automatic scrolling ----

int32_t TDChild::AutoScrollDelay(int32_t Y)
{
    // For a height of 400, Y = 398 gives e = 3 and 500 ms, and Y = 403 gives e = 8 and 250 ms. Y =
    // 406 gives e = 11 and no pause at all, so pulling further out scrolls faster.
    const int32_t height = FClient->height();
    int32_t e;
    if (Y <= EdgeBand)
        e = EdgeBand - Y;
    else if (Y >= height - EdgeBand)
        e = Y - (height - EdgeBand);
    else
        return 0;
    if (e > 2 * EdgeBand)
        return 0;
    // Shows the line just scrolled in before the pause begins.
    PaintPending();
    return e < EdgeBand ? 500 : 250;
}

// The drag rests beyond an edge: the same move comes again after the
// pause, on a timer instead of a wait, while the button is held.
void TDChild::ScheduleAutoScroll(QPoint P, Qt::KeyboardModifiers Shift, int32_t delayMs)
{
    FAutoScrollPoint = P;
    FAutoScrollShift = Shift;
    if (!FAutoScroll)
        FAutoScroll = NewTimer(1, [this] {
            // Stopped first, because DragTo may start it again for the next step; stopping
            // afterwards would cancel that.
            FAutoScroll->Stop();
            if (MouseSelectionMode() != 0)
                DragTo(FAutoScrollPoint, FAutoScrollShift);
        });
    FAutoScroll->Stop();
    FAutoScroll->SetInterval(uint32_t(std::max(delayMs, 1)));  // 1: as fast as the lines come
    FAutoScroll->Start();
}

void TDChild::StopAutoScroll()
{
    if (FAutoScroll)
        FAutoScroll->Stop();
}

bool TDChild::AutoScrolling() const
{
    return FAutoScroll && FAutoScroll->IsActive();
}

// ---- selection shapes ----

// The place after the command tags at A: a command's closing, and a hidden
// command whole, stand on the screen where A does.
int32_t TDChild::PastCommandsAt(int32_t A)
{
    // Loops because tags can follow one another: a closing tag at 50 leads to 53, and a hidden
    // command there whose area ends at 70 leads to 70. A command without an end stops the search
    // at its opening.
    TMarkupWalker walker(*F);
    for (;;) {
        if (walker.IsClosingAt(A) && walker.IsCommandTagAt(A)) {
            A += 3;
        } else if (F->GetChar(A) == '{' && walker.IsCommandTagAt(A) && CommandHidden(A)) {
            const int32_t end = walker.AreaEnd(A);
            if (end < 0)
                return A;
            A = end;
        } else {
            return A;
        }
    }
}

// A word ends at a command's tags as at a delimiter: a word next to a
// command, shown or hidden, holds no part of it.
void TDChild::MoveWordStart()
{
    while (PosCaret > PosFirst() && !IsWordSelectionDelimiter(PosCaret)) {
        const int32_t before = PosCaret;
        CaretLeftVisible();
        // A caret that did not move would otherwise loop forever.
        if (PosCaret == before || StopAtCommandTag(before))
            break;
    }
}

// Right until a delimiter was passed, then back before it. At the end of
// the text no delimiter follows the word, and the step back would cut its
// last character: it is made only over a delimiter. A word inside a command
// starts at the command's opening (OwnOpening), which it may pass.
void TDChild::MoveWordEnd(int32_t OwnOpening)
{
    // For "ab cd" with the caret before a, the steps end behind the space, and the step back
    // leaves the caret behind b.
    const int32_t last = LastCaretPos();
    while (PosCaret < last) {
        const int32_t before = PosCaret;
        CaretRightVisible();
        if (PosCaret == before)
            break;
        if (StopAtCommandTag(before, OwnOpening))
            return;
        if (IsWordSelectionDelimiter(PosCaret))
            break;
    }
    if (IsWordSelectionDelimiter(PosCaret))
        CaretLeftVisible();
}

void TDChild::SelectWord()
{
    if (F == nullptr)
        return;
    // Read before MoveWordStart moves the caret away from the place that was clicked.
    const bool inCommand = F->Pos2Flag(PosCaret).HasFlag(TTextFlags::KindCommand);
    MoveWordStart();
    SetMarkPos(PosCaret);
    MoveWordEnd(inCommand && TMarkupWalker(*F).IsCommandTagAt(PosCaret) ? PosCaret : -1);
    // An empty result drops the mark, so no selection of length zero remains.
    if (PosMark == PosCaret || PosMark < 0) {
        SetMarkPos(-1);
        Caret->EndMark();
    } else {
        SetMarkToActPos();
    }
    SetCaretToActPos(false, false);
    Caret->Refresh();
}

void TDChild::SelectParagraph()
{
    if (F == nullptr)
        return;
    // Both ends are worked out before the caret moves, since they depend on it. An empty paragraph
    // leaves the present selection alone.
    const int32_t end = F->Pos2LeftPos(F->ThisAbsatz(PosCaret));
    const int32_t begin = F->AbsatzBeginn(PosCaret);
    if (end == begin)
        return;
    SetMarkPos(-1);
    Caret->EndMark();
    SetCaretActPos(end);
    CaretMoved(false);
    CaretRightVisible();
    SetCaretToActPos(false, false);
    SetMarkPos(begin);
    SetMarkToActPos();
    Caret->Refresh();
}

void TDChild::ExpandSelectionToWords()
{
    if (F == nullptr || PosMark < 0)
        return;
    const int32_t p = PosCaret;
    const int32_t oldMark = PosMark;
    PosMark = -1;  // both ends move on their own; the display follows at the end
    SetCaretActPos(oldMark);
    // Each end moves away from the other: mark 12 and caret 27, in words 10 to 15 and 25 to 30,
    // become 10 and 30. The order of mark and caret is kept.
    if (oldMark < p)
        MoveWordStart();
    else
        MoveWordEnd();
    const int32_t mark = PosCaret;
    SetCaretActPos(p);
    if (p > mark)
        MoveWordEnd();
    else
        MoveWordStart();
    if (mark == PosCaret) {
        SetMarkPos(-1);
        Caret->EndMark();
    } else {
        SetMarkPos(mark);
        SetMarkToActPos();
    }
    SetCaretToActPos(false, false);
}

void TDChild::ClampToAnchor()
{
    const int32_t from = SelectAnchorFrom();
    const int32_t to = SelectAnchorTo();
    if (from < 0 || to < 0)
        return;
    // With the anchor 100 to 110 and the mark at 100, a caret at 104 is pushed to 110. A caret at
    // 90 stays, and the mark moves to 110 so the anchor remains covered. Equal mark and caret take
    // the second branch.
    if (PosMark < PosCaret) {
        if (PosMark > from)
            SetMarkPos(from);
        if (PosCaret < to)
            SetCaretActPos(to);
    } else {
        if (PosMark < to)
            SetMarkPos(to);
        if (PosCaret > from)
            SetCaretActPos(from);
    }
}

// ---- wheel ----

void TDChild::MouseWheel(int32_t Delta, Qt::KeyboardModifiers Shift)
{
    if (F == nullptr)
        return;
    // Other modifiers are masked out, and the comparisons below need exactly one key: Ctrl and
    // Shift together scroll normally.
    const Qt::KeyboardModifiers keys = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (keys == Qt::ShiftModifier) {
        for (int32_t n = std::abs(Delta) / NotchDelta; n > 0; --n)
            HScrollMessage(Delta <= 0 ? 1 : -1, 0);
        return;
    }
    if (keys == Qt::ControlModifier) {
        const double zoom = F->WndZoom > 0 ? F->WndZoom : 100;
        // Two notches roughly double or halve the zoom: 100 becomes 141, then 199.
        const double next = Delta > 0 ? zoom * std::sqrt(2.0) : zoom / std::sqrt(2.0);
        SetZoom(int32_t(std::lround(next)));
        return;
    }
    int32_t lines = FHost.WheelScrollLines();
    // -1 asks for a page per wheel event, whatever the size of Delta.
    if (lines == -1) {
        if (Delta > 0)
            PageUp(false);
        else
            PageDown(false);
        PaintPending();
        return;
    }
    if (lines <= 0)
        lines = 3;
    // Small deltas from fine wheels are collected: three of 50 make 150, which scrolls one notch's
    // lines and leaves 30 for the next event. The remainder keeps its sign, so -150 leaves -30.
    WheelDeltaSum += Delta;
    if (std::abs(WheelDeltaSum) >= NotchDelta) {
        const int32_t steps = std::abs(WheelDeltaSum) / NotchDelta * lines;
        for (int32_t k = 0; k < steps; ++k) {
            if (WheelDeltaSum > 0)
                ScrollUp(false);
            else
                ScrollDown(false);
            // Painted after each line, so the text is seen to move line by line instead of
            // jumping.
            PaintPending();
        }
    }
    WheelDeltaSum %= NotchDelta;
}

// ---- context menu ----

bool TDChild::FormContextPopup(QPoint MousePos)
{
    if (F == nullptr)
        return false;
    QPoint p = MousePos;
    std::unique_ptr<TTextObject> object;
    TDChildSeams& seams = TDChildSeams::Current();
    int32_t n = 0, m = 0;
    // A negative x carries no pointer position: the menu belongs to the selection, or to the
    // character left of the caret, and opens at the caret.
    if (p.x() < 0) {
        CaretMarkToNM(n, m);
        if (m < 0) {
            m = PosCaret;
            n = F->Left(PosCaret);
        }
        Caret->GetPos(&p, nullptr);
        object = seams.Object(*F, n, m);
    } else {
        // A click inside the selection keeps it for the menu; one outside drops it and moves the
        // caret there first.
        if (!Caret->HitTest(p)) {
            SetMarkPos(-1);
            Caret->EndMark();
            SetCaretToPoint(p);
            CaretShow();
        }
        CaretMarkToNM(n, m);
        object = m < 0 ? ObjectAt(p.x(), p.y()) : seams.Object(*F, n, m);
    }
    if (p.x() < 0 || p.y() < 0)
        Caret->GetPos(&p, nullptr);
    // The object under the point has the first say; the window's general menu comes up only if it
    // shows none.
    if (object && object->Popup(*this, p))
        return true;
    return FHost.PopupChildMenu(FClient->mapToGlobal(p));
}
