/*
 * Shows the caret or the selection by exclusive-or on the parent's screen image, so the same
 * pixels drawn twice are restored. SetPos and SetMPos only store the ends and clear FValid;
 * Refresh then chooses between blinking caret, solid caret and selection region, and redraws.
 * FRgnInv records what is inverted on the screen and FSysOn whether the blinking caret is drawn;
 * both must agree with the image, or erasing leaves traces. Suspend and Scroll take the blinking
 * caret off until it is shown again.
 */
#include "editor/window/TCaret.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int32_t Below = 32767;
constexpr int32_t Above = -32768;

// Exclusive-or with white inverts; with this colour the page's white
// becomes the green of the overwrite caret, and drawing twice restores it.
constexpr QRgb InvertXor = 0xFFFFFF;
constexpr QRgb OverwriteXor = 0xFF00FF;

void XorRegion(QImage& image, const QRegion& region, QRgb with)
{
    if (region.isEmpty() || image.isNull())
        return;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QRect& r : region)
        painter.fillRect(r, QColor::fromRgb(with));
}

// The right edge is exclusive and the sides may come in either order: 14 and 10 cover the pixels
// 10 to 13. Equal sides give an empty rectangle.
QRect Band(int32_t left, int32_t right, int32_t y, int32_t height)
{
    return QRect(QPoint(std::min(left, right), y), QPoint(std::max(left, right) - 1, y + height - 1));
}

// One end of a selection.
struct TEnd {
    int32_t A;
    QPoint P;
    int32_t H;
    const TCaretPosData* CPD;
};

QRegion Blocks(const TEnd& e, size_t from, size_t to)
{
    QRegion r;
    for (size_t i = from; i < to && i < e.CPD->Blocks.size(); ++i)
        r += Band(e.CPD->Blocks[i].Left, e.CPD->Blocks[i].Right, e.P.y(), e.H);
    return r;
}

}  // namespace

TCaret::TCaret(TCaretParent& AParent) : FParent(AParent)
{
    // The timer belongs to this object and goes with it, so the captured pointer cannot outlive
    // the caret.
    FBlinkTimer = std::make_unique<QTimer>();
    QObject::connect(FBlinkTimer.get(), &QTimer::timeout, [this] { Blink(); });
}

TCaret::~TCaret() = default;

void TCaret::SetPos(int32_t A, QPoint P, int32_t S, const TCaretPosData* ACPD)
{
    FPosA = A;
    FPos = P;
    FSize = S;
    // Without new line data the previous data stays in force.
    if (ACPD != nullptr)
        FCPD = *ACPD;
    FValid = false;
}

void TCaret::SetMPos(int32_t A, int32_t X, int32_t Y, int32_t S, const TCaretPosData* ACPD)
{
    FMPosA = A;
    FMPos = QPoint(X, Y);
    FMSize = S;
    if (ACPD != nullptr)
        FMCPD = *ACPD;
    FValid = false;
}

void TCaret::GetPos(QPoint* P, int32_t* S) const
{
    if (P != nullptr)
        *P = FPos;
    if (S != nullptr)
        *S = FSize;
}

void TCaret::BeginMark()
{
    SetMPos(FPosA, FPos.x(), FPos.y(), FSize, &FCPD);
}

void TCaret::EndMark()
{
    FMPos.setX(-1);
    FMPosA = -1;
    Refresh();
}

// Only ends behind N move: with N = 10 and Diff = 3, 12 becomes 15 while 10 stays, as does the -1
// of a missing mark. Pixel positions are left alone.
void TCaret::InsertBefore(int32_t N, int32_t Diff)
{
    if (FPosA >= 0 && FPosA > N)
        FPosA += Diff;
    if (FMPosA >= 0 && FMPosA > N)
        FMPosA += Diff;
}

// ---- regions ----

QRegion TCaret::BuildRegion() const
{
    if (FState == TCaretState::csSolid) {
        if (FPos.x() == INT32_MAX)
            return QRegion();
        const int32_t w = FParent.CaretWidth();
        return QRegion(Band(FPos.x() - w / 2, FPos.x() + w / 2, FPos.y(), FSize));
    }
    if (FState == TCaretState::csRegion)
        return SelectionRegion();
    // The blinking caret is drawn by DrawSys and has no part in FRgnInv.
    return QRegion();
}

QRegion TCaret::SelectionRegion() const
{
    // Document order decides which end is first, since in mixed writing directions the screen
    // order can differ.
    const bool caretFirst = FMPosA < 0 || FPosA < FMPosA;
    TEnd first{FPosA, FPos, FSize, &FCPD};
    TEnd second{FMPosA, FMPos, FMSize, &FMCPD};
    if (!caretFirst)
        std::swap(first, second);
    // A first line above the view is put just outside it: with y = -H its bottom is -1, so the
    // full rows below start at 0.
    if (first.P.y() < 0)
        first.P.setY(-first.H);
    if (second.P.y() > Below)
        second.P.setY(Below);
    // A negative count would turn into a huge index in the cast.
    const size_t firstX = size_t(std::max(first.CPD->nX, 0));
    const size_t secondX = size_t(std::max(second.CPD->nX, 0));
    const int32_t farRight = FParent.FarRightPx();
    QRegion r;
    // On a single line the selection is the whole text band less the blocks before the first end
    // and those after the second.
    if (first.P.y() == second.P.y()) {
        r += Band(first.CPD->Left, first.CPD->Right, first.P.y(), first.H);
        r -= Blocks(first, 0, firstX);
        r -= Blocks(second, secondX, second.CPD->Blocks.size());
        return r;
    }
    r += Blocks(first, firstX, first.CPD->Blocks.size());
    // The first line is also marked past its text, to the side where the line ends: left for
    // right-to-left, otherwise right. The second line is filled on the opposite side, where it
    // begins.
    if (first.CPD->RTL)
        r += Band(0, first.CPD->Left, first.P.y(), first.H);
    else
        r += Band(first.CPD->Right, farRight, first.P.y(), first.H);
    const int32_t firstBottom = first.P.y() + first.H - 1;
    if (firstBottom + 1 < second.P.y())
        r += QRect(QPoint(0, firstBottom + 1), QPoint(Below, second.P.y() - 1));
    r += Blocks(second, 0, secondX);
    if (second.CPD->RTL)
        r += Band(second.CPD->Right, farRight, second.P.y(), second.H);
    else
        r += Band(0, second.CPD->Left, second.P.y(), second.H);
    return r;
}

void TCaret::InvertOnScreen(const QRegion& r)
{
    XorRegion(FParent.ScreenImage(), r, InvertXor);
    if (!r.isEmpty())
        FParent.ScreenChanged(r.boundingRect());
}

// ---- the blinking caret ----

void TCaret::CreateSysCaret(const QRect& r, bool overwrite)
{
    // The earlier caret has to be erased while FSysRect and FSysOverwrite still describe it.
    DestroySysCaret();
    FSysCreated = true;
    FSysHidden = 1;  // made hidden, shown by the counted show
    FSysRect = r;
    FSysOverwrite = overwrite;
}

void TCaret::DestroySysCaret()
{
    DrawSys(false);
    FSysCreated = false;
    FBlinkTimer->stop();
}

void TCaret::ShowSysCaret()
{
    if (!FSysCreated)
        return;
    // Hiding is counted: a new caret starts at 1 and one show brings it to 0, but after two hides
    // it takes two shows.
    if (FSysHidden > 0)
        --FSysHidden;
    if (FSysHidden == 0) {
        FSysPhase = true;
        DrawSys(true);
        // The flash time covers on and off together, so 1000 ms switches every 500 ms. At 0 or
        // less the caret stays on without blinking.
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (flash > 0)
            FBlinkTimer->start(flash / 2);
    }
}

void TCaret::HideSysCaret()
{
    if (!FSysCreated)
        return;
    ++FSysHidden;
    DrawSys(false);
    FBlinkTimer->stop();
}

void TCaret::DrawSys(bool on)
{
    // Drawing in the state already shown would invert the pixels back, so repeated calls do
    // nothing.
    if (on == FSysOn || FSysRect.isEmpty())
        return;
    FSysOn = on;
    XorRegion(FParent.ScreenImage(), QRegion(FSysRect), FSysOverwrite ? OverwriteXor : InvertXor);
    FParent.ScreenChanged(FSysRect);
}

void TCaret::Blink()
{
    if (!FSysCreated || FSysHidden > 0)
        return;
    FSysPhase = !FSysPhase;
    DrawSys(FSysPhase);
}

void TCaret::ShowSystemCaret()
{
    FMPos.setX(-1);
    const bool overwrite = FParent.Overwrite();
    const int32_t w = FParent.CaretWidth();
    if (FPos.x() == INT32_MAX) {
        CreateSysCaret(QRect(), overwrite);
        // There is no place to draw yet; clearing FValid makes the next Refresh build the caret
        // again.
        FValid = false;
    } else {
        CreateSysCaret(QRect(FPos.x() - w / 2, FPos.y(), w, FSize), overwrite);
    }
    ShowSysCaret();
}

void TCaret::ShowInverted()
{
    FRgnDP.reset();
    FRgnInv = BuildRegion();
    InvertOnScreen(FRgnInv);
}

void TCaret::HideShown()
{
    if (FState == TCaretState::csBlink) {
        HideSysCaret();
        DestroySysCaret();
    } else if (FState == TCaretState::csSolid || FState == TCaretState::csRegion) {
        // Erasing uses the recorded region, as the positions may have changed since it was drawn.
        InvertOnScreen(FRgnInv);
        FRgnInv = QRegion();
        FRgnDP.reset();
    }
}

// ---- states ----

void TCaret::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    if (Value) {
        FActive = FActive || FParent.HasCaretFocus();
        // This and the next two returns leave FVisible false, so a later call tries again.
        if (!Active() && !FParent.ShowInactiveCarets())
            return;
        if (!FInsideFrame && FState != TCaretState::csRegion)
            return;
        if (FState == TCaretState::csBlink && FSuspended)
            return;
        FRgnInv = QRegion();
        if (FInsideFrame && FPos.x() != INT32_MAX)
            FParent.CaretShown(QRect(FPos.x(), FPos.y(), FParent.CaretWidth(), FSize));
        if (FState == TCaretState::csBlink || FState == TCaretState::csSolid) {
            // Chosen anew because the focus test above may just have made the caret active.
            FState = Active() ? TCaretState::csBlink : TCaretState::csSolid;
            if (FState == TCaretState::csBlink)
                ShowSystemCaret();
            else
                ShowInverted();
        } else if (FState == TCaretState::csRegion) {
            ShowInverted();
        }
    } else {
        HideShown();
    }
    FVisible = Value;
}

// Works in three steps: hide what no longer fits the mark, focus or overwrite mode, bring a moved
// selection up to date, then show whatever is hidden in its proper state.
void TCaret::Refresh()
{
    const bool showInactive = FParent.ShowInactiveCarets();
    if (FVisible) {
        bool unfit = false;
        switch (FState) {
        case TCaretState::csBlink:
            unfit = HasMark() || !Active() || FParent.Overwrite() != FSysOverwrite;
            break;
        case TCaretState::csSolid:
            unfit = HasMark() || Active() || !showInactive;
            break;
        case TCaretState::csRegion:
            unfit = !HasMark() || (!Active() && !showInactive);
            break;
        case TCaretState::csNone:
            break;
        }
        if (unfit)
            SetVisible(false);
    }
    if (FVisible && !FValid) {
        if (FState == TCaretState::csRegion) {
            FRgnDP.reset();
            const QRegion next = BuildRegion();
            // Only the difference is inverted: when a selection over pixels 10 to 49 grows to 59,
            // just 50 to 59 change and the rest does not flicker.
            InvertOnScreen(next.xored(FRgnInv));
            FRgnInv = next;
            FValid = true;
        } else {
            SetVisible(false);
        }
    }
    if (!FVisible) {
        if (HasMark())
            FState = TCaretState::csRegion;
        else
            FState = Active() ? TCaretState::csBlink : TCaretState::csSolid;
        // Set before showing, because ShowSystemCaret may clear it again.
        FValid = true;
        SetVisible(Active() || showInactive);
    }
}

void TCaret::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    Refresh();
}

// ---- suspension ----

void TCaret::Suspend()
{
    // A Release without its Suspend can leave the count at -1; counting on from there would let a
    // nested Release end the suspension too early.
    if (FnSuspend < 0)
        FnSuspend = 0;
    ++FnSuspend;
    if (!FSuspended)
        SetSuspended(true);
}

void TCaret::Release()
{
    --FnSuspend;
    if (FnSuspend <= 0)
        SetSuspended(false);
}

void TCaret::SetSuspended(bool Value)
{
    // A release goes on even when nothing was suspended if the position is out of date, so that
    // the new position gets drawn.
    if (Value == FSuspended && (Value || FValid))
        return;
    FSuspended = Value;
    if (!Value) {
        FnSuspend = 0;
        if (FValid)
            SetVisible(true);
        else
            Refresh();
    } else if (FState == TCaretState::csBlink && FVisible) {
        // Only the blinking caret is taken off; a selection or solid caret stays on the screen.
        HideSysCaret();
        DestroySysCaret();
        FVisible = false;
    }
}

// ---- scrolling and the off-screen image ----

void TCaret::Scroll(int32_t S)
{
    if (FPos.y() != Below)
        FPos.setY(FPos.y() - S);
    if (HasMark())
        FMPos.setY(FMPos.y() - S);
    if (FVisible) {
        if (FState == TCaretState::csBlink) {
            // The drawn caret moved with the contents: take it off there.
            if (FSysOn) {
                XorRegion(FParent.ScreenImage(), QRegion(FSysRect.translated(0, -S)),
                          FSysOverwrite ? OverwriteXor : InvertXor);
                // With the pixels already restored, HideSysCaret must not invert again at the old
                // place.
                FSysOn = false;
            }
            HideSysCaret();
            DestroySysCaret();
            FVisible = false;
        } else if (FState == TCaretState::csSolid || FState == TCaretState::csRegion) {
            FRgnDP.reset();
            // The inverted pixels moved with the contents, so the record is rebuilt without
            // drawing.
            FRgnInv = BuildRegion();
        }
    }
    if (!FDropRect.isEmpty())
        FDropRect.translate(0, -S);
}

void TCaret::ToBitMap(QImage& image)
{
    if (!Active() && !FParent.ShowInactiveCarets())
        return;
    // In the blinking state FRgnInv is empty, so that caret does not get into the image.
    XorRegion(image, FRgnInv, InvertXor);
    if (!FDropRect.isEmpty())
        XorRegion(image, QRegion(FDropRect), InvertXor);
}

bool TCaret::HitTest(QPoint P)
{
    if (!HasMark())
        return false;
    if (!FRgnDP) {
        // BuildRegion goes by FState, which need not be csRegion while a mark exists, so the state
        // is switched for the call and put back. The result is kept until the region is next
        // rebuilt or hidden.
        TCaretState saved = FState;
        FState = TCaretState::csRegion;
        FRgnDP = std::make_unique<QRegion>(BuildRegion());
        FState = saved;
    }
    return FRgnDP->contains(P);
}

// Each call toggles the rectangle, so showing and removing it take a pair of calls with FDropRect
// unchanged between them, apart from the shift in Scroll.
void TCaret::InvertDropRect()
{
    if (!FDropRect.isEmpty())
        InvertOnScreen(QRegion(FDropRect));
}
