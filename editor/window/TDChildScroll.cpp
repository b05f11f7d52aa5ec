/*
 * Scrolls, pages and zooms a document view by keeping a table of visible lines in step with the
 * screen image. Entry 1 of FZeilen is the first visible line, entry 0 the line above it (INT32_MAX
 * when unknown), and entry FnZeilen the last in use, whose YZeile tells whether text goes on below
 * the window. Moving down lays out one more line at the end; moving up lays out forward from an
 * earlier line start, since layout only runs forward. Kept line starts shorten that walk, and
 * resting time fills them ahead. Most moves end in Update1, PaintPending and UpdateScrollBars.
 */
#include "editor/window/TDChild.h"

#include "core/numbers/Units.h"
#include "core/text/ValueRoutines.h"
#include "layout/PrintLine.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "editor/window/TLayoutDC.h"
#include "print/TCatFile.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>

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
        // HScroll counts millimetres: 500 of 2000 mm puts the thumb at 500 / 2000 * 32767 = 8192.
        // HScrollMessage turns a thumb place back the same way.
        const int32_t position = RoundToInt(HScroll() / double(MaxHScroll) * ScrollRange);
        // The width is in tenths of a millimetre, so 20000 stands for the whole 2000 mm. The share
        // turns negative once HScroll passes the window's width, which the clamp catches.
        const int32_t page =
            std::clamp(RoundToInt((widthTmm - 10.0 * HScroll()) / 20000.0 * ScrollRange), 0, ScrollRange);
        if (FHBar->value() != position && F->WindowUpdate < 1)
            PaintPending();
        FHBar->setPageStep(page);
        FHBar->setValue(position);
    } else {
        FHBar->setValue(0);
    }
    int32_t position = 0;
    int32_t page = ScrollRange;
    // Without a laid out line the defaults stay: the page fills the range and the thumb cannot
    // move. The size check keeps the index FnZeilen inside the table.
    if (PosFirst() < PosLast() && FnZeilen >= 1 && int32_t(FZeilen.size()) > FnZeilen) {
        const double bytes = PosLast() - PosFirst();
        // Places are shares of bytes, not of lines. In a part of 10000 bytes with visible text
        // from 2500 to 3500, position is 8192 and page 3277, which leaves a range of 0 to 29490.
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

// Brings the caret into view sideways and returns true only when HScroll really changed, so a
// caret beyond the limits does not cause a repaint each time. The caller has to repaint.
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
    // All values are millimetres from the left window edge. A caret at -3 moves the view 8 back,
    // leaving 5 mm of margin; a caret at 120 in a window of 100 moves it 35 on, which leaves the
    // caret 15 mm inside the right edge.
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
    // The factor is the root of the inverse scale: 100 gives 1, 400 gives 0.5. The clamp above
    // rules out a division by zero.
    FZoomFactor = std::sqrt(100.0 / Value);
    FHost.RulerUpdateChild(*this);
    if (AnsichtModus() == 0) {
        SetBreite();
        // In view mode 0 the width is set anew, so the old line breaks no longer hold. The table
        // shrinks to a single line found from the caret's position, and the repaint builds the
        // rest.
        FnZeilen = 1;
        FZeilen.resize(2);
        FZeilen[0].ActPos = INT32_MAX;
        FZeilen[1] = TextStateAt(F->Pos2EstablishChapterLinePos(PosCaret));
        SetCaretToActPos(true, false);
    }
    Update1(-1);
}

// ---- vertical scrolling ----

void TDChild::VScrollLine(bool down)
{
    if (F == nullptr)
        return;
    if (down)
        ScrollDown(false);
    else
        ScrollUp(false);
    // The paint comes first because UpdateScrollBars reads the line table, which the paint
    // completes.
    PaintPending();
    UpdateScrollBars(false);
}

void TDChild::VScrollPage(bool down)
{
    if (F == nullptr)
        return;
    if (down)
        PageDown(false);
    else
        PageUp(false);
    UpdateScrollBars(false);
}

// Pixels moved at a time within a line taller than the window: a quarter of a height under 200, so
// 30 for 120, and otherwise 50.
int32_t TDChild::SmoothScrollStep()
{
    const int32_t height = FClient->height();
    return height < 200 ? height / 4 : 50;
}

// Moves the screen image up by dy pixels (down for a negative dy); the
// band that comes into view waits for the next paint.
void TDChild::ScrollContents(int32_t dy)
{
    if (FScreen.isNull() || dy == 0)
        return;
    // The shifted copy goes into a second image, since drawing an image onto itself would read
    // pixels already overwritten.
    QImage moved(FScreen.size(), FScreen.format());
    moved.fill(ToQColor(ColorTxtBk()));
    QPainter painter(&moved);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, -dy, FScreen);
    painter.end();
    FScreen = moved;
    const int32_t w = FScreen.width();
    const int32_t h = FScreen.height();
    // With a height of 300, dy = 20 exposes the rows from 280 to 299 and dy = -20 the rows from 0
    // to 19. A shift larger than the image exposes all of it.
    const QRect exposed = dy > 0 ? QRect(0, std::max(h - dy, 0), w, std::min(dy, h)) : QRect(0, 0, w, std::min(-dy, h));
    // What still waited for a paint moved with the image.
    FPending.translate(0, -dy);
    // Waiting areas that moved off the image are cut away before the new band joins them.
    FPending = FPending.intersected(FScreen.rect()) + exposed;
    FClient->update();
}

void TDChild::MoveEntriesBy(int32_t dyFine)
{
    for (TTextStatus& entry : FZeilen)
        entry.YZeile += dyFine;
}

// The contents and the caret move up by d pixels, the table by as many
// fine units.
void TDChild::ShiftView(int32_t d)
{
    // Image, caret and table must move together, or later hit tests and layouts would work with
    // places that are no longer on the screen.
    ScrollContents(d);
    Caret->Scroll(d);
    MoveEntriesBy(-PixelToFineY(Mapping(), d));
}

// Moves the view down by one line, or by a pixel step when ByLine is false and the first line is
// taller than the window. It first lays out one line past the table, so that it can tell whether
// text remains below; when the last entry already lies inside the window, nothing moves.
void TDChild::ScrollDown(bool ByLine)
{
    if (F == nullptr || FnZeilen < 1)
        return;
    Caret->Suspend();
    const int32_t clientFine = ClientHeightFine();
    try {
        // Room for one entry past FnZeilen is made before the entry is written below.
        FZeilen.resize(std::max(FZeilen.size(), size_t(FnZeilen + 2)));
        if (PosLast() > FZeilen[size_t(FnZeilen)].ActPos) {
            TTextStatus next = FZeilen[size_t(FnZeilen)];
            // The layout advances next to the start of the following line, so its YZeile is the
            // old one plus the height just returned.
            const int32_t h = LayoutHeightInto(next);
            next.YZeile = FZeilen[size_t(FnZeilen)].YZeile + h;
            // A layout that does not advance adds no entry, which keeps the positions in the table
            // strictly rising here.
            if (next.ActPos > FZeilen[size_t(FnZeilen)].ActPos) {
                FZeilen[size_t(FnZeilen + 1)] = next;
                ++FnZeilen;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    if (!ByLine && FnZeilen >= 2 && FZeilen[2].YZeile > clientFine) {
        VScrollRest = 0;
        ShiftView(SmoothScrollStep());
        Update1(-1);
    } else if (FnZeilen >= 2 && FZeilen[size_t(FnZeilen)].YZeile > clientFine) {
        const TDeviceMapping mapping = Mapping();
        const int32_t r = FZeilen[2].YZeile + VScrollRest;
        const int32_t d = FineToPixelY(mapping, r);
        // Whole pixels rarely match a line's height in fine units. The remainder is carried to the
        // next step, so that rounding does not add up over many lines.
        VScrollRest = r - PixelToFineY(mapping, d);
        ShiftView(d);
        // Dropping entry 0 turns the old first line into the line above and the second into the
        // first. FnZeilen and nCaretZeile are indexes into the table and go down with it.
        FZeilen.erase(FZeilen.begin());
        if (FnZeilen > 1)
            --FnZeilen;
        if (int32_t(FZeilen.size()) < FnZeilen + 1)
            FZeilen.resize(size_t(FnZeilen + 1));
        --nCaretZeile;
        UpdateScrollBars(false);
    }
    Caret->Release();
}

// Moves the view up by a line, or by a pixel step inside a first line taller than the window.
// Returns false when there is nothing above to show.
bool TDChild::ScrollUp(bool ByLine)
{
    if (F == nullptr || FnZeilen < 1)
        return false;
    const TDeviceMapping mapping = Mapping();
    const int32_t clientFine = ClientHeightFine();
    const bool firstTaller = FnZeilen >= 2 && FZeilen[2].YZeile - FZeilen[1].YZeile > clientFine;
    if (!ByLine && FZeilen[1].YZeile < PixelToFineY(mapping, -1) && firstTaller) {
        // Both values are negative and the larger wins, so the step stops at the line's top: a top
        // at -30 pixels moves 30, one at -120 moves 50.
        const int32_t d = std::max(-SmoothScrollStep(), FineToPixelY(mapping, FZeilen[1].YZeile));
        VScrollRest = 0;
        ShiftView(d);
        Update1(-1);
        return true;
    }
    if (FZeilen[1].ActPos <= PosFirst())
        return false;
    Caret->Suspend();
    const int32_t first = FZeilen[1].ActPos;
    TTextStatus t = KnownLineStart(ScrollUpStart(), first - 1);
    TTextStatus above = t;
    int32_t h = 0;
    // Lays out line after line until the next start reaches the first visible line. above then
    // holds the start of the line just before it and h that line's height; each line passed is
    // also handed to LineLaid.
    while (t.ActPos < first && t.ActPos < PosLast()) {
        above = t;
        h = LayoutHeightInto(t);
        LineLaid(above, t);
        if (t.ActPos <= above.ActPos)
            break;
    }
    const TTextStatus& old = FZeilen[1];
    // ScrollUpStart zeroes the counters, so the new line takes its numbers from the old first
    // line, one lower. old refers into the table and must be read before the insert below, which
    // can move the entries.
    above.nPZeile = old.nPZeile > 0 ? old.nPZeile - 1 : 1;
    above.nSZeile = old.nSZeile > 0 ? old.nSZeile - 1 : old.nSZeile;
    above.nKZeile = old.nKZeile > 0 ? old.nKZeile - 1 : old.nKZeile;
    const int32_t r = VScrollRest - h;
    const int32_t d = FineToPixelY(mapping, r);
    VScrollRest = r - PixelToFineY(mapping, d);
    ShiftView(d);
    // This needs the shifted table: ShiftView has already moved entry 1 down, and the new line
    // sits h above it.
    above.YZeile = FZeilen[1].YZeile - h;
    FZeilen.insert(FZeilen.begin() + 1, above);
    FZeilen[0].ActPos = INT32_MAX;  // the line above is not known
    ++FnZeilen;
    ++nCaretZeile;
    UpdateScrollBars(false);
    Caret->Release();
    return true;
}

// The state a line up from the first visible line lays out from: the
// start of the paragraph holding the line above.
TTextStatus TDChild::ScrollUpStart()
{
    const int32_t first = FZeilen[1].ActPos;
    int32_t start = F->AbsatzBeginn(first);
    // A first line that begins a paragraph yields its own start, which is not above it. The search
    // then goes to the paragraph before, and ends if it makes no progress.
    while (start >= first && start > PosFirst()) {
        const int32_t previous = F->AbsatzBeginn(std::max(start - 2, 0));
        if (previous >= start)
            break;
        start = previous;
    }
    // FnZeilen is tested before entry 2 is read. When the first line has no running nKZeile or
    // contains "{C", the start goes back further, to the place Pos2EstablishChapterLinePos gives.
    if (FZeilen[1].nKZeile <= 0 || FnZeilen < 2 || F->SearchUntil(first, FZeilen[2].ActPos, "{C") >= 0)
        start = F->Pos2EstablishChapterLinePos(start);
    TTextStatus t = TextStateAt(start);
    t.nPZeile = t.nSZeile = 0;
    if (t.nKZeile >= 0)
        t.nKZeile = 0;
    return t;
}

void TDChild::PageDown(bool ByCaret)
{
    if (F == nullptr)
        return;
    Caret->Suspend();
    QPoint p;
    int32_t size = 0;
    Caret->GetPos(&p, &size);
    // The caret's middle height is remembered, so that after paging the caret can return to the
    // same spot in the window.
    p.setY(p.y() + size / 2);
    const int32_t clientFine = ClientHeightFine();
    if (FZeilen[size_t(FnZeilen)].YZeile > clientFine) {
        if (FnZeilen < 3 || FZeilen[2].YZeile - FZeilen[1].YZeile > clientFine) {
            PaintPending();
            ScrollDown(false);
        } else {
            // The last completely visible line becomes the first.
            const int32_t top = std::max(FnZeilen - 2, 2);
            // Entry 0 is filled first: when top is 2 it takes the old entry 1, which the next line
            // overwrites.
            FZeilen[0] = FZeilen[size_t(top - 1)];
            FZeilen[1] = FZeilen[size_t(top)];
            FZeilen[1].YZeile = 0;
            FnZeilen = 1;
            FZeilen.resize(2);
            VScrollRest = 0;
            Update1(-1);
            PaintPending();
            PlaceCaretAfterPage(ByCaret, p);
        }
    } else if (ByCaret) {
        // The end of the text is already in view, so only the caret moves, to the last place.
        SetCaretActPos(LastCaretPos());
        CaretMoved(true);
        CaretShow();
    }
    Caret->Release();
}

void TDChild::PlaceCaretAfterPage(bool ByCaret, QPoint p)
{
    if (ByCaret) {
        Caret->Suspend();
        SetCaretToPoint(p);
        Caret->Release();
    } else {
        SetCaretToActPos(false, false);
    }
}

// Finds the page before by laying out from an estimated start up to the second visible line, which
// keeps the old first line in view at the bottom. Lines too many for the window are dropped from
// the front; what remains is the new page.
void TDChild::PageUp(bool ByCaret)
{
    if (F == nullptr)
        return;
    PaintPending();
    if (FnZeilen < 1 || FZeilen[1].ActPos <= PosFirst()) {
        if (ByCaret) {
            SetCaretActPos(PosFirst());
            CaretMoved(true);
        }
        return;
    }
    QPoint p;
    int32_t size = 0;
    Caret->GetPos(&p, &size);
    p.setY(p.y() + size / 2);
    if (PageUpScrollsALine()) {
        ScrollUp(false);
        return;
    }
    const int32_t clientFine = ClientHeightFine();
    const int32_t target = FZeilen[2].ActPos;
    int32_t estimate = PageUpFirstEstimate();
    TTextStatus dropped;
    dropped.ActPos = INT32_MAX;
    TLayoutDC dc(Mapping());
    // A start from a kept line start that drops no line goes back by twice
    // the distance; from the paragraph's start, to the paragraph before.
    int32_t reach = 0;
    // A dropped line proves that the window was filled. Otherwise the start was too close, and
    // another pass begins earlier until the part's beginning is reached.
    while (dropped.ActPos == INT32_MAX && PosFirst() < estimate) {
        estimate = F->Pos2EstablishChapterLinePos(estimate - 1);
        const int32_t wanted = estimate;
        TTextStatus ts;
        F->SetTextStatus(estimate, ts, true);
        ts = KnownLineStart(ts, wanted - reach);
        estimate = ts.ActPos;
        reach = std::max(target - estimate, 0);
        FnZeilen = 1;
        FZeilen.assign(2, TTextStatus{});
        FZeilen[1] = ts;
        int32_t sum = 0;
        do {
            ++FnZeilen;
            // The new entry copies the previous one, and the layout then advances it in place to
            // the next line's start.
            FZeilen.push_back(FZeilen[size_t(FnZeilen - 1)]);
            const TTextStatus from = FZeilen[size_t(FnZeilen)];
            const int32_t h = PrintZeile(dc.DC(), FZeilen[size_t(FnZeilen)], false, nullptr, 0);
            LineLaid(from, FZeilen[size_t(FnZeilen)]);
            FZeilen[size_t(FnZeilen - 1)].YZeile = h;  // the line's height until the paint places it
            sum += h;
            // In a window of 1000, three lines of 400 sum to 1200, so the first goes and 800
            // remain. The test on FnZeilen keeps at least one line, even one taller than the
            // window.
            while (sum > clientFine && FnZeilen > 2) {
                dropped = FZeilen[1];
                sum -= FZeilen[1].YZeile;
                FZeilen.erase(FZeilen.begin() + 1);
                --FnZeilen;
            }
            if (FZeilen[size_t(FnZeilen)].ActPos <= FZeilen[size_t(FnZeilen - 1)].ActPos)
                break;
        } while (FZeilen[size_t(FnZeilen)].ActPos < target);
    }
    // The last line dropped lies directly above the page. If none was dropped this stays
    // INT32_MAX, for unknown.
    FZeilen[0] = dropped;
    FZeilen[1].YZeile = 0;
    FZeilen[1].nPZeile = 1;
    VScrollRest = 0;
    Update1(-1);
    PaintPending();
    PlaceCaretAfterPage(ByCaret, p);
}

// A window of one line, or whose first line fills half of it, pages up by
// scrolling a line.
bool TDChild::PageUpScrollsALine()
{
    return FnZeilen < 3 || FZeilen[2].YZeile - FZeilen[1].YZeile > ClientHeightFine() / 2;
}

// Where Page Up first looks for the page before: at least 1000 bytes
// before the second visible line.
int32_t TDChild::PageUpFirstEstimate()
{
    const int32_t target = FZeilen[2].ActPos;
    int32_t estimate = PageUpEstimate();
    if (target - estimate < 1000)
        estimate = target - 1000;
    // The result always lies past PosFirst, so the loop in PageUp runs at least once and builds a
    // table.
    if (PosFirst() >= estimate)
        estimate = PosFirst() + 1;
    return estimate;
}

// Gathers the settings under which line starts are kept. A new setting that changes line breaks
// belongs in the key too, or starts from a different layout would be taken as matching.
TLineLayoutKey TDChild::LineLayoutKey()
{
    const TDeviceMapping mapping = Mapping();
    TLineLayoutKey key;
    key.Width = Breite;
    key.DpiX = mapping.LogPixelsX();
    key.DpiY = mapping.LogPixelsY();
    key.WindowExt = mapping.WindowExt();
    key.ViewportExt = mapping.ViewportExt();
    key.WindowOrg = mapping.WindowOrg();
    key.ViewportOrg = mapping.ViewportOrg();
    key.MapMode = int32_t(mapping.MapMode());
    key.Rendering = LocalRendering();
    key.ViewMode = AnsichtModus();
    key.ShowControls = GetShowAbsatzMarken();
    key.Renderer = reinterpret_cast<const void*>(LineRenderer);
    return key;
}

// A composed view reads other parts, whose changes it is not told of: it
// keeps no line starts.
TTextStatus TDChild::KnownLineStart(const TTextStatus& start, int32_t pos)
{
    if (dynamic_cast<TCatFile*>(F) != nullptr)
        return start;
    const TLineLayoutKey key = LineLayoutKey();
    FLineStarts.Begin(*F, key, start);
    return FLineStarts.AtOrBefore(*F, key, start, pos);
}

// Repeats the choice that ScrollUp and PageUp make for their start, without moving anything. It
// must stay in step with them, or FillLineStarts would prepare lines they do not ask for.
std::pair<TTextStatus, int32_t> TDChild::NextPageUpStart()
{
    if (PageUpScrollsALine())
        return {ScrollUpStart(), FZeilen[1].ActPos};
    const int32_t estimate = PageUpFirstEstimate();
    int32_t a = F->Pos2EstablishChapterLinePos(estimate - 1);
    TTextStatus start;
    F->SetTextStatus(a, start, true);
    return {start, estimate};
}

// Page Up into a long paragraph lays out from its start every line above
// the window once; done ahead while the user rests, it finds them kept.
bool TDChild::FillLineStarts(std::chrono::milliseconds budget)
{
    constexpr int32_t WorthKeeping = 4096;  // bytes from the start to where Page Up looks
    if (F == nullptr || FDestroying || FClosing || FnZeilen < 1 || FZeilen.size() < 2 || !FLineStarts.Enabled() ||
        dynamic_cast<TCatFile*>(F) != nullptr)
        return false;
    const int32_t first = FZeilen[1].ActPos;
    if (first <= PosFirst() || first > PosLast())
        return false;
    const auto [start, until] = NextPageUpStart();
    if (until - start.ActPos < WorthKeeping)
        return false;
    // INT32_MAX asks for the furthest start kept, so each call resumes where the last one stopped.
    TTextStatus t = KnownLineStart(start, INT32_MAX);
    const auto deadline = std::chrono::steady_clock::now() + budget;
    TLayoutDC dc(Mapping());
    while (t.ActPos < until && t.ActPos < PosLast()) {
        const TTextStatus from = t;
        PrintZeile(dc.DC(), t, false, nullptr, 0);
        if (t.ActPos <= from.ActPos)
            return false;
        LineLaid(from, t);
        // The clock is read only after a line is laid out, so even a tiny budget makes progress.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    // Stop when the table did not keep what was laid out (it was dropped).
    return t.ActPos < until && t.ActPos < PosLast() &&
           FLineStarts.AtOrBefore(*F, LineLayoutKey(), start, INT32_MAX).ActPos == t.ActPos;
}

// Returns true while work is left. Line starts come first, and the flag buffer gets its turn once
// they are done; both share one deadline, taken before either begins.
bool TDChild::RestingWork(std::chrono::milliseconds budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    if (FillLineStarts(budget))
        return true;
    if (F == nullptr || FDestroying || FClosing || dynamic_cast<TCatFile*>(F) != nullptr)
        return false;
    return F->WarmFlagBuffer(deadline);  // one block even when the line starts took the slice
}

void TDChild::UpdateAll()
{
    FLineStarts.Drop();
    Update1(-1);
}

void TDChild::Invalidate()
{
    FLineStarts.Drop();
    Update1(-1);
}

// Where the page before starts, from the byte density of the visible
// lines: one and a half window heights of bytes before the first line.
int32_t TDChild::PageUpEstimate()
{
    const int64_t first = FZeilen[1].ActPos;
    const int64_t after = FZeilen[size_t(FnZeilen)].ActPos;
    // This equals first - 1.5 * (after - first): lines from 10000 to 12000 give 7000. The 64-bit
    // type keeps the products from overflowing in large parts.
    int64_t estimate = 5 * first / 2 - 3 * after / 2;
    const int32_t shown = FineToPixelY(Mapping(), FZeilen[size_t(FnZeilen)].YZeile - FZeilen[1].YZeile);
    const int32_t client = FClient->height();
    if (shown < client) {
        const int32_t c = shown == 0 ? 1 : shown;
        // Text filling only part of the window is scaled up by whole multiples: 200 of 900 pixels
        // gives 4 times the distance. A result before the part is raised later by
        // PageUpFirstEstimate.
        estimate = first - (client / c) * (first - estimate);
    }
    return int32_t(std::clamp<int64_t>(estimate, INT32_MIN / 2, INT32_MAX / 2));
}

// Measures a line without painting it. The argument is changed: it comes back as the start of the
// next line, so callers that still need the old state copy it first.
int32_t TDChild::LayoutHeightInto(TTextStatus& line)
{
    TLayoutDC dc(Mapping());
    return PrintZeile(dc.DC(), line, false, nullptr, 0);
}

// The thumb's place stands for a share of the part's bytes. Page is the
// bar's page value: the thumb runs over 32767 - page, so the bottom is
// PosLast whatever the window's height.
int32_t TDChild::ThumbTarget(int32_t Pos) const
{
    const int32_t page = FVBar->pageStep();
    const double bytes = double(PosLast()) - PosFirst();
    // With 10000 bytes and a page of 3277, position 14745 of 29490 gives byte 5000. The divisor
    // stays at least 1 when the page fills the bar.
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
    // Asking for a start before target means that the line leading up to it is laid out, not
    // skipped.
    FZeilen[2] = KnownLineStart(TextStateAt(F->Pos2EstablishChapterLinePos(target)), target - 1);
    // Entries 1 and 2 move along as a pair of neighbouring line starts. For target 5000 and starts
    // 4900, 4980 and 5060 the walk ends with 4980 in entry 1, which becomes the first visible
    // line.
    for (int guard = 0; guard < 1000000; ++guard) {
        FZeilen[1] = FZeilen[2];
        PrintZeile(dc, FZeilen[2], false, nullptr, 0);
        LineLaid(FZeilen[1], FZeilen[2]);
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
    // Code 1 or -1 moves a millimetre, 2 or -2 half the window's width, and 0 goes to the thumb's
    // place. Dividing tenths of a millimetre by 20 gives that half: 1800 becomes 90 mm.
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
    // Steps into the part from just before it and then back once. The place further left counts
    // only if it still lies inside the part.
    const int32_t right = F->Right(PosFirst() - 1, &CaretFlg, &FAbsatzChanged);
    const int32_t left = F->Left(right, &CaretFlg, &FAbsatzChanged);
    return left >= PosFirst() ? left : right;
}

