/*
 * Scrolls and zooms a text window and places caret and mark in it. FZeilen holds the state at each
 * visible line's start: entry 1 is the top line, entry FnZeilen the place behind the last one, and
 * entry 0 may hold the line above. Vertical scrolling shifts this table or starts it anew at
 * another line, then calls Update1; horizontal scrolling changes F->HScroll instead. Lines are
 * measured by running PrintZeile on a target that discards the drawing. LineOf and PlaceOf use the
 * same table to turn a byte position into a screen place.
 */
#include "editor/TDChild.h"

#include "core/numbers/Units.h"
#include "core/text/ValueRoutines.h"
#include "layout/PrintLine.h"
#include "document/TDatei.h"
#include "document/text/TDCFile.h"
#include "editor/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t ScrollRange = 32767;
constexpr int32_t MaxHScroll = 2000;  // mm

}  // namespace

// ---- scroll bars ----

void TDChild::UpdateScrollBars(bool WithHScroll)
{
    if (F == nullptr)
        return;
    const bool horizontal = AnsichtModus() != 0;
    if (FHBar->isVisibleTo(this) != horizontal) {
        FVBar->setValue(0);
        FHBar->setVisible(horizontal);
    }
    const TDeviceMapping mapping = Mapping();
    if (horizontal) {
        const int32_t widthTmm = int32_t(LuToTmmFloat(PixelToLuX(mapping, FClient->width()) - PixelToLuX(mapping, 0)));
        const int32_t position = RoundToInt(HScroll() / double(MaxHScroll) * ScrollRange);
        const int32_t page =
            std::clamp(RoundToInt((widthTmm - 10.0 * HScroll()) / 20000.0 * ScrollRange), 0, ScrollRange);
        if (FHBar->value() != position && F->WindowUpdate < 1)
            PaintPending();
        FHBar->setPageStep(page);
        FHBar->setValue(position);
    } else {
        FHBar->setValue(0);
    }
    // With no text or no laid-out table the page stays the full range, which leaves the bar 0 .. 0
    // and nothing to scroll.
    int32_t position = 0;
    int32_t page = ScrollRange;
    if (PosFirst() < PosLast() && FnZeilen >= 1 && int32_t(FZeilen.size()) > FnZeilen) {
        const double bytes = PosLast() - PosFirst();
        // Both are shares of the part's bytes. For a part of 10000 bytes with bytes 2000 to 3000
        // in the window, position is 6553 and page 3277. A share that rounds to 0, as when the
        // table has a single entry, becomes 1.
        position = RoundToInt((FZeilen[1].ActPos - PosFirst()) / bytes * ScrollRange);
        page = RoundToInt((FZeilen[size_t(FnZeilen)].ActPos - FZeilen[1].ActPos) / bytes * ScrollRange);
        page = page <= 0 ? 1 : std::min(page, ScrollRange);
    }
    // The thumb runs over 32767 - page, as the bar's page is part of its range.
    FVBar->setRange(0, ScrollRange - page);
    FVBar->setPageStep(page);
    FVBar->setValue(std::clamp(position, 0, ScrollRange - page));
    if (WithHScroll && HScrollToCaret())
        Update1(-1);
}

// Changes F->HScroll to bring the caret into view and returns true only when the value did change;
// the repaint is left to the caller.
bool TDChild::HScrollToCaret()
{
    if (F == nullptr || AnsichtModus() == 0 || !Caret->InsideFrame())
        return false;
    QPoint caret;
    Caret->GetPos(&caret, nullptr);
    if (caret.x() == INT32_MAX)
        return false;
    const TDeviceMapping mapping = Mapping();
    const double origin = LuToTmmFloat(PixelToLuX(mapping, 0)) / 10;
    const double caretMm = LuToTmmFloat(PixelToLuX(mapping, caret.x())) / 10 - origin;
    const double widthMm = LuToTmmFloat(PixelToLuX(mapping, FClient->width())) / 10 - origin;
    const int32_t old = F->HScroll;
    int32_t next = old;
    // The caret lands a little inside the edge. At -3 mm the window goes back 8 mm and the caret
    // stands 5 mm from the left; at 160 mm in a window 150 mm wide it goes on 25 mm, which puts
    // the caret 15 mm before the right edge.
    if (caretMm < 0)
        next = old + int32_t(std::trunc(caretMm - 5));
    else if (caretMm >= widthMm)
        next = old + int32_t(std::trunc(caretMm - widthMm + 15));
    F->HScroll = std::clamp(next, 0, MaxHScroll);
    if (F->HScroll == old)
        return false;
    FHost.RulerUpdateChild(*this);
    return true;
}

// ---- zoom ----

void TDChild::SetZoom(int32_t Value)
{
    if (F == nullptr)
        return;
    Value = std::clamp(Value, 10, 2000);
    F->WndZoom = Value;
    // Zoom 100 gives 1, 400 gives 0.5 and 25 gives 2.
    FZoomFactor = std::sqrt(100.0 / Value);
    FHost.RulerUpdateChild(*this);
    if (AnsichtModus() == 0) {
        SetBreite();
        ReestablishAt(PosCaret);
        // ReestablishAt leaves entry 0 as it was. A start behind that of entry 1 tells
        // TouchedLines that entry 0 is not the line above.
        FZeilen[0].ActPos = INT32_MAX;
        SetCaretToActPos(true, false);
    }
    Update1(-1);
}

// The table starts anew with one line at the line start that the part
// gives for pos.
void TDChild::ReestablishAt(int32_t pos)
{
    FnZeilen = 1;
    FZeilen.resize(2);
    FZeilen[1] = PrepareTextStatus(F->Pos2EstablishChapterLinePos(pos));
}

// ---- vertical scrolling ----

// Until the caret placement and scrolling of the window land: a line
// scroll moves the table by one line and repaints.
void TDChild::VScrollLine(bool down)
{
    if (F == nullptr)
        return;
    if (down) {
        if (FnZeilen >= 2 && FZeilen[2].ActPos <= PosLast()) {
            // The second line becomes the top one. With lines at y 0, 120 and 240 the shift is
            // 120: the old top line stays as entry 0 at -120 and the others move to 0 and 120.
            const int32_t shift = FZeilen[2].YZeile;
            FZeilen[0] = FZeilen[1];
            FZeilen.erase(FZeilen.begin() + 1);
            --FnZeilen;
            for (TTextStatus& entry : FZeilen)
                entry.YZeile -= shift;
            Caret->Scroll(LuToPx(FineToLu(shift)));
        }
    } else if (FZeilen[1].ActPos > PosFirst()) {
        const int32_t target = FZeilen[1].ActPos;
        const TTextStatus previous = LineBefore(target);
        FnZeilen = 1;
        FZeilen.resize(2);
        FZeilen[1] = previous;
        FZeilen[1].YZeile = 0;
        Caret->Invalidate();
    }
    Update1(-1);
    PaintPending();
    UpdateScrollBars(false);
}

void TDChild::VScrollPage(bool down)
{
    if (F == nullptr)
        return;
    if (down) {
        const int32_t last = std::max(FnZeilen - 1, 1);
        if (last > 1 && FZeilen[size_t(last)].ActPos <= PosLast()) {
            const TTextStatus top = FZeilen[size_t(last)];
            FnZeilen = 1;
            FZeilen.resize(2);
            FZeilen[1] = top;
            FZeilen[1].YZeile = 0;
        }
    } else {
        const int32_t height = ClientHeightFine();
        int32_t climbed = 0;
        // Climbs line by line, adding up the measured heights, until they fill the window or the
        // part begins.
        while (FZeilen[1].ActPos > PosFirst() && climbed < height) {
            const TTextStatus previous = LineBefore(FZeilen[1].ActPos);
            climbed += LineHeightOf(previous);
            FZeilen[1] = previous;
        }
        FnZeilen = 1;
        FZeilen.resize(2);
        FZeilen[1].YZeile = 0;
    }
    FZeilen[0].ActPos = INT32_MAX;
    Update1(-1);
    UpdateScrollBars(false);
}

// The state at the start of the line that ends at pos (or holds pos - 1).
TTextStatus TDChild::LineBefore(int32_t pos)
{
    TDiscardingTarget discarding(Mapping().LogPixelsX(), Mapping().LogPixelsY());
    TDeviceContext dc(discarding, TAppContext::Current().Global<TFontStore>());
    dc.SetMapping(Mapping());
    TTextStatus line = PrepareTextStatus(F->Pos2EstablishChapterLinePos(std::max(pos - 1, PosFirst())));
    TTextStatus next = line;
    // Lays out forwards from an earlier line start. With starts at 100, 180 and 250 and pos 250,
    // the walk goes from 100 to 180, finds 250 as the next start and returns the state at 180.
    // PrintZeile moves next on to the following line; if it makes no headway, the loop ends.
    for (int guard = 0; guard < 100000; ++guard) {
        next = line;
        PrintZeile(dc, next, false, nullptr, 0);
        if (next.ActPos >= pos || next.ActPos <= line.ActPos)
            break;
        line = next;
    }
    return line;
}

int32_t TDChild::LineHeightOf(const TTextStatus& line)
{
    TDiscardingTarget discarding(Mapping().LogPixelsX(), Mapping().LogPixelsY());
    TDeviceContext dc(discarding, TAppContext::Current().Global<TFontStore>());
    dc.SetMapping(Mapping());
    // A copy, because PrintZeile advances the state it is given.
    TTextStatus copy = line;
    return PrintZeile(dc, copy, false, nullptr, 0);
}

// The thumb's place stands for a share of the part's bytes. Page is the
// bar's page value: the thumb runs over 32767 - page, so the bottom is
// PosLast whatever the window's height.
int32_t TDChild::ThumbTarget(int32_t Pos) const
{
    const int32_t page = FVBar->pageStep();
    const double bytes = double(PosLast()) - PosFirst();
    // For 10000 bytes and page 3277 the thumb runs to 29490, so Pos 14745 gives byte 5000 of the
    // part.
    const int32_t target = PosFirst() + RoundToInt(bytes * Pos / std::max(1, ScrollRange - page));
    return std::min(target, PosLast());
}

void TDChild::VScrollThumb(int32_t Pos)
{
    if (F == nullptr)
        return;
    const int32_t target = ThumbTarget(Pos);
    FnZeilen = 2;
    FZeilen.assign(3, TTextStatus{});
    FZeilen[0].ActPos = INT32_MAX;
    TDiscardingTarget discarding(Mapping().LogPixelsX(), Mapping().LogPixelsY());
    TDeviceContext dc(discarding, TAppContext::Current().Global<TFontStore>());
    dc.SetMapping(Mapping());
    FZeilen[2] = PrepareTextStatus(F->Pos2EstablishChapterLinePos(target));
    // Entry 1 follows entry 2 by one line until the line is found that ends at or behind target;
    // that line becomes the top one. A step without headway ends the loop too.
    for (int guard = 0; guard < 1000000; ++guard) {
        FZeilen[1] = FZeilen[2];
        PrintZeile(dc, FZeilen[2], false, nullptr, 0);
        if (FZeilen[2].ActPos >= target || FZeilen[2].ActPos <= FZeilen[1].ActPos)
            break;
    }
    FZeilen[1].YZeile = 0;
    FZeilen[1].nPZeile = 1;
    FnZeilen = 1;
    FZeilen.resize(2);
    Update1(-1);
    PaintPending();
    UpdateScrollBars(false);
}

// ---- horizontal scrolling ----

void TDChild::HScrollMessage(int32_t code, int32_t Pos)
{
    if (F == nullptr || AnsichtModus() == 0)
        return;
    const int32_t old = F->HScroll;
    int32_t next = old;
    // Codes 1 and -1 move by 1 mm, 2 and -2 by half the window's width (1600 tenths of a
    // millimetre / 20 = 80 mm), and 0 takes the thumb's place, where 16384 stands for 1000 mm.
    if (code == 1 || code == -1) {
        next += code;
    } else if (code == 2 || code == -2) {
        const TDeviceMapping mapping = Mapping();
        const double widthTmm = LuToTmmFloat(PixelToLuX(mapping, FClient->width()) - PixelToLuX(mapping, 0));
        next += (code > 0 ? 1 : -1) * RoundToInt(widthTmm / 20);
    } else if (code == 0) {
        next = RoundToInt(Pos / double(ScrollRange) * MaxHScroll);
    } else {
        return;
    }
    F->HScroll = std::clamp(next, 0, MaxHScroll);
    if (F->HScroll != old)
        Update1(-1);
    UpdateScrollBars(false);
    FHost.RulerUpdateChild(*this);
}

// ---- caret placement ----

int32_t TDChild::FirstCaretPlace()
{
    const int32_t right = F->Right(PosFirst() - 1, &CaretFlg, &FAbsatzChanged);
    const int32_t left = F->Left(right, &CaretFlg, &FAbsatzChanged);
    return left >= PosFirst() ? left : right;
}

// The table line holding pos: 1 .. FnZeilen - 1, or -1 outside the table.
int32_t TDChild::LineOf(int32_t pos) const
{
    for (int32_t k = 1; k < FnZeilen && k + 1 < int32_t(FZeilen.size()); ++k) {
        // The last line has no upper limit: it takes every position from its start on.
        const bool lastLine = k + 1 == FnZeilen || FZeilen[size_t(k + 1)].ActPos > PosLast();
        if (FZeilen[size_t(k)].ActPos <= pos && (pos < FZeilen[size_t(k + 1)].ActPos || lastLine))
            return k;
    }
    return -1;
}

TDChild::TScreenPlace TDChild::PlaceOf(int32_t pos)
{
    TScreenPlace place;
    const int32_t k = LineOf(pos);
    if (k < 0) {
        place.Y = FZeilen.size() > 1 && pos < FZeilen[1].ActPos ? -32768 : 32767;
        return place;
    }
    // CaretZeile caches the caret places of line nCaretZeile. Code that changes that line's layout
    // must set nCaretZeile to 0, which LineOf never returns, or the old places are used again.
    if (nCaretZeile != k) {
        TDiscardingTarget discarding(Mapping().LogPixelsX(), Mapping().LogPixelsY());
        TDeviceContext dc(discarding, TAppContext::Current().Global<TFontStore>());
        dc.SetMapping(Mapping());
        TTextStatus copy = FZeilen[size_t(k)];
        CaretZeile = TCaretZeile{};
        // Positioned as for drawing (on a target that keeps nothing): the
        // caret places are then those of the line on the screen, to the pixel.
        PrintZeile(dc, copy, true, &CaretZeile, 0);
        nCaretZeile = k;
    }
    // The caret stands after the last character that starts before it:
    // characters take one to four bytes, and markup lies between them.
    const int32_t stops = std::min(CaretZeile.N, int32_t(CaretZeile.Pos.size()) - 1);
    // Stop 0 remains when no character starts before pos. With characters starting at 10, 11 and
    // 14, pos 14 gives stop 2, the place behind the character at 11.
    int32_t stop = 0;
    for (int32_t s = 1; s <= stops; ++s)
        if (CaretZeile.A(s) < pos)
            stop = s;
    place.X = CaretZeile.X2(stop) + LuToPixelX(Mapping(), 0);  // the layout's x 0 moves with HScroll
    CaretZeile.GetCaretBlockExtensions(stop, place.CPD);
    place.Y = LuToPx(FineToLu(FZeilen[size_t(k)].YZeile));
    place.H = std::max(LuToPx(FineToLu(FZeilen[size_t(k + 1)].YZeile)) - place.Y, 1);
    place.Inside = place.Y >= 0 && place.Y < FClient->height();
    return place;
}

void TDChild::SetCaretToActPos(bool EnsureVisible, bool DontPrint)
{
    if (F == nullptr)
        return;
    CaretFlg = F->Pos2Flag(PosCaret);
    if (LineOf(PosCaret) < 0 && EnsureVisible) {
        // The new table has one entry, in which LineOf finds no line yet, so the caret cannot be
        // placed here and the method returns after Update1.
        ReestablishAt(PosCaret);
        Update1(-1);
        return;
    }
    const TScreenPlace place = PlaceOf(PosCaret);
    Caret->SetPos(PosCaret, QPoint(place.X, place.Y), place.H, &place.CPD);
    Caret->SetInsideFrame(place.Inside);
}

void TDChild::SetMarkToActPos()
{
    if (F == nullptr)
        return;
    if (PosMark < 0) {
        Caret->SetMPos(-1, -1, 0, 10, nullptr);
        return;
    }
    const TScreenPlace place = PlaceOf(PosMark);
    // For a mark outside the table PlaceOf sets only Y, to -32768 or 32767, far beyond the
    // window's edge.
    Caret->SetMPos(PosMark, place.X == INT32_MAX ? 0 : place.X, place.Y, place.H, &place.CPD);
}

// Ends the caret's suspension; the format display follows the caret.
void TDChild::CaretShow()
{
    Caret->Release();
    if (!Caret->Suspended())
        Caret->Refresh();
}
