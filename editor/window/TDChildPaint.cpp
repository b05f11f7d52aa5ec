#include "editor/window/TDChild.h"

#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "print/TCatFile.h"
#include "editor/toolwindows/TWindowHost.h"
#include "layout/PrintLine.h"
#include "layout/THeaderRefs.h"
#include "layout/hyphenation/THyphenation.h"
#include "layout/TLayoutPreferences.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/draw/TDrawRecorder.h"
#include "platform/draw/TImageTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <algorithm>
#include <new>

namespace {

TFontStore& Fonts()
{
    return TAppContext::Current().Global<TFontStore>();
}

QImage::Format ScreenFormat()
{
    return QImage::Format_RGB32;
}

}  // namespace

// ---- device set-up ----

void TDChild::SetDCAttr(TDeviceMapping& DC)
{
    SetupDC(DC, FZoomFactor);
    DC.SetBackgroundTransparent(false);
    DC.SetWindowOrg(AnsichtModus() != 0 ? TmmToLu(10 * HScroll()) : 0, 0);
}

TDeviceMapping TDChild::Mapping()
{
    const int32_t dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    TDeviceMapping mapping(dpi, dpi);
    SetDCAttr(mapping);
    return mapping;
}

int32_t TDChild::LuToPx(int32_t lu)
{
    return LuToPixelY(Mapping(), lu);
}

int32_t TDChild::ClientHeightFine()
{
    return PixelToFineY(Mapping(), FClient->height());
}

// The text state at a line start, the least the layout needs: the areas
// open there and empty font caches.
TTextStatus TDChild::PrepareTextStatus(int32_t pos)
{
    TTextStatus ts;
    ts.ActPos = pos;
    ts.Flg = F != nullptr ? F->Pos2Flag(pos) : TTextFlags{};
    ts.PosLastSchr = -1;
    ts.PosBerSchr = -1;
    ts.Absatz = true;
    ts.YZeile = 0;
    return ts;
}

void TDChild::SetBreite()
{
    Breite = PixelToFineX(Mapping(), FClient->width() - 10) - PixelToFineX(Mapping(), 0);
}

// ---- laying out one line ----

int32_t TDChild::PrintZeile(TDeviceContext& DC, TTextStatus& St, bool Draw, TCaretZeile* CZ, uint32_t Flags)
{
    if (F == nullptr || F->DateiFormat() == nullptr)
        return 0;
    uint32_t flags = Flags;
    if (F->ShowAbsatzmarken)
        flags |= PrintFlags::ShowControls;
    if (Draw)
        flags |= PrintFlags::Position;
    TLineResult result;
    LineRenderer(DC, *F, *F->DateiFormat(), F->Ab, St, Breite, AnsichtModus(), 0, CZ, flags, nullptr, result,
                 nullptr);
    for (int32_t* counter : {&St.nPZeile, &St.nSZeile, &St.nKZeile})
        if (*counter > 0)
            ++*counter;
    return result.H;
}

// ---- the off-screen image and the screen image ----

void TDChild::FillBackground(TDeviceContext& dc)
{
    const QPoint topLeft = dc.DPtoLP(QPoint(0, 0));
    const QPoint bottomRight = dc.DPtoLP(QPoint(FClient->width() + 1, FClient->height() + 1));
    dc.FillRect(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y(), TBrush{false, ColorTxtBk()});
}

// Copies the band between two logical y over the full width.
void TDChild::CopyBand(const QImage& from, int32_t topLu, int32_t bottomLu)
{
    const int32_t top = std::max(LuToPx(topLu), 0);
    const int32_t bottom = std::min(LuToPx(bottomLu), FScreen.height());
    if (bottom <= top)
        return;
    const QRect band(0, top, FScreen.width(), bottom - top);
    QPainter painter(&FScreen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(band, from, band);
    painter.end();
    FClient->update(band);
}

void TDChild::ClientResized()
{
    QImage next(FClient->size().expandedTo(QSize(1, 1)), ScreenFormat());
    next.fill(ToQColor(ColorTxtBk()));
    FScreen = next;
    FPending = QRegion(FScreen.rect());
    if (F == nullptr)
        return;
    if (!FLoading || F->rectWnd.Left == INT32_MIN) {
        Update1(-1);
        SetBreite();
        StorePlace();
    }
    SetBreite();
}

// A window only moved is stored as well: it reopens where it was left.
void TDChild::FrameMoved()
{
    if (F != nullptr && !FDestroying && (!FLoading || F->rectWnd.Left == INT32_MIN))
        StorePlace();
}

// A minimised window keeps the place it is restored to, not its icon's.
void TDChild::StorePlace()
{
    QMdiSubWindow* sub = SubWindow();
    if (sub == nullptr || sub->isMinimized())
        return;
    const QRect r = sub->normalGeometry().isValid() ? sub->normalGeometry() : sub->geometry();
    F->rectWnd = TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void TDChild::ClientPaint()
{
    PaintPending();
    QPainter painter(FClient);
    painter.drawImage(0, 0, FScreen);
}

void TDChild::PaintPending()
{
    if (FPending.isEmpty())
        return;
    const QRect area = FPending.boundingRect();
    FPending = QRegion();
    FIdleLineFill.Poke();
    PaintArea(area);
    UpdateScrollBars(false);
}

void TDChild::Update1(int32_t Y)
{
    SetBreite();
    nCaretZeile = 0;
    Caret->Invalidate();
    QRect area = FClient->rect();
    if (Y >= 0)
        area.setTop(std::max(LuToPx(Y), 0));
    if (Y < 0 && FnZeilen >= 1 && F != nullptr && FZeilen.size() > 1) {
        TTextStatus& first = FZeilen[1];
        first.Flg = F->Pos2Flag(first.ActPos);
    }
    FPending += area;
    FClient->update(area);
}

bool TDChild::WindowTopInsideClient() const
{
    const QMdiSubWindow* sub = SubWindow();
    return sub == nullptr || sub->y() >= 0;
}

bool TDChild::WindowBottomBelowClientRest() const
{
    const QMdiSubWindow* sub = SubWindow();
    return sub != nullptr && sub->geometry().bottom() > FHost.ClientRest().bottom();
}

// ---- painting ----

void TDChild::PaintArea(const QRect& updatePx)
{
    if (F == nullptr || updatePx.isEmpty() || IsMinimized() || FScreen.isNull())
        return;
    Caret->Suspend();
    const TDeviceMapping mapping = Mapping();
    TImageTarget buffer(FScreen.size(), mapping.LogPixelsX());
    TDrawRecorder recorder(buffer);
    TDeviceContext dc(recorder, Fonts());
    dc.SetMapping(mapping);
    FillBackground(dc);
    const int32_t updateTopLu = mapping.DPtoLP(updatePx.topLeft()).y();
    const int32_t updateBottomLu = mapping.DPtoLP(QPoint(0, updatePx.bottom() + 1)).y();
    int32_t copyStart = updateTopLu;
    int32_t copyEnd = updateBottomLu;
    int32_t i = 1;
    if (F->WindowUpdate > 0) {
        QImage image = buffer.Image();
        CopyBand(image, copyStart, copyEnd);
        CaretShow();
        return;
    }
    nCaretZeile = 0;
    if (KeepsLineDrawings())
        FLineDrawings.BeginPaint(*F, LineLayoutKey(), LineDrawingState());
    else
        FLineDrawings.Drop();
    bool startOpen = false;
    copyStart = 0;
    if (WindowTopInsideClient()) {
        while (i < FnZeilen && i < int32_t(FZeilen.size()) - 1 && FineToLu(FZeilen[size_t(i + 1)].YZeile) < updateTopLu)
            ++i;
        if (i > 1) {
            --i;
            startOpen = true;
        }
    }
    const int32_t limit = WindowBottomBelowClientRest() ? ClientHeightFine() : LuToFine(updateBottomLu);
    bool first = true;
    bool ok = true;
    copyEnd = copyStart;
    for (;;) {
        const bool below = FZeilen[size_t(i)].YZeile >= limit;
        if (below && FnZeilen >= 3 && !first)
            break;
        if (PosLast() < FZeilen[size_t(i)].ActPos || !ok)
            break;
        if (below)
            first = false;
        if (i + 1 >= FnZeilen) {
            try {
                FZeilen.resize(size_t(i + 2));
                FnZeilen = i + 1;
            } catch (const std::bad_alloc&) {
                ok = false;
                break;
            }
        }
        FZeilen[size_t(i + 1)] = FZeilen[size_t(i)];
        const int32_t h = PaintZeile(dc, recorder, FZeilen[size_t(i + 1)]);
        FZeilen[size_t(i + 1)].YZeile = FZeilen[size_t(i)].YZeile + h;
        if (startOpen) {
            copyStart = FineToLu((FZeilen[size_t(i)].YZeile + FZeilen[size_t(i + 1)].YZeile) / 2);
            startOpen = false;
        }
        copyEnd = FineToLu(std::min(limit, FZeilen[size_t(i + 1)].YZeile));
        ++i;
        if (FZeilen[size_t(i)].ActPos <= FZeilen[size_t(i - 1)].ActPos)
            break;  // no progress: the line renderer is stuck
    }
    if (FZeilen[size_t(i)].ActPos >= PosLast())
        copyEnd = FineToLu(limit);
    QImage image = buffer.Image();
    Caret->ToBitMap(image);
    if (!startOpen)
        CopyBand(image, copyStart, copyEnd);
    TrimTable(i);
    if (!Caret->Visible() || !Caret->IsValid()) {
        SetMarkToActPos();
        SetCaretToActPos(false, false);
    }
    CaretShow();
}

// Only the shaping engine's lines are kept: the classic engine lays out
// faster than the state is compared. The edit view alone: the made-up
// view shows page marks that background pagination changes. A composed
// view reads other parts, whose changes it is not told of.
bool TDChild::KeepsLineDrawings()
{
    return FLineDrawings.Enabled() && LocalRendering() > 0 && AnsichtModus() == Ansicht::Edit &&
           dynamic_cast<TCatFile*>(F) == nullptr && dynamic_cast<TDateiFormat*>(F->DateiFormat()) != nullptr;
}

QByteArray TDChild::LineDrawingState()
{
    QByteArray state = dynamic_cast<TDateiFormat&>(*F->DateiFormat()).ComparableState();
    QByteArray paragraph;
    F->Ab.ToString(F->DateiFormat(), nullptr, 0, paragraph, true, false);
    state += '\0' + paragraph + '\0';
    const TLayoutPreferences& prefs = TAppContext::Current().Global<TLayoutPreferences>();
    for (const int64_t value :
         {int64_t(prefs.TabStops), int64_t(prefs.UnderlineCapitals), int64_t(prefs.UnderlineSpacing),
          int64_t(prefs.DrawObjects), int64_t(prefs.MadeUpPageNumbers), int64_t(prefs.HiddenText),
          int64_t(prefs.InnerMarginBk), int64_t(prefs.OuterMarginBk), int64_t(prefs.ChapterBk),
          int64_t(prefs.ApparatusBk), int64_t(prefs.CommandBk), int64_t(prefs.ShowHtml), int64_t(prefs.ShowIndex),
          int64_t(prefs.ShowReference), int64_t(prefs.ShowSync), int64_t(prefs.ShowXml), int64_t(prefs.ShowNone)})
        state += QByteArray::number(value) + ',';
    return state;
}

// Each line starts from the same device state whether it is laid out or
// drawn again: the line's own changes are undone inside what is kept.
int32_t TDChild::PaintZeile(TDeviceContext& dc, TDrawRecorder& recorder, TTextStatus& St)
{
    if (!KeepsLineDrawings())
        return PrintZeile(dc, St, true, nullptr, PrintFlags::Transparent);
    const QByteArray before = St.ToBytes();
    if (const TLineDrawings::TDrawn* drawn = FLineDrawings.Find(before, PrintFlags::Transparent)) {
        recorder.Replay(drawn->Items);
        St = drawn->After;
        return drawn->Height;
    }
    const uint64_t fields = HeaderRefs().FieldsResolved();
    const uint64_t breaks = Hyphenation().Queries();
    const uint64_t changes = F->Changes();
    recorder.BeginRecording();
    TLineDrawings::TDrawn drawn;
    try {
        const int32_t saved = dc.SaveDC();
        drawn.Height = PrintZeile(dc, St, true, nullptr, PrintFlags::Transparent);
        dc.RestoreDC(saved);
    } catch (...) {
        recorder.EndRecording();
        throw;
    }
    drawn.Items = recorder.EndRecording();
    drawn.After = St;
    const int32_t height = drawn.Height;
    const bool alone = fields == HeaderRefs().FieldsResolved() && breaks == Hyphenation().Queries();
    if (alone && changes == F->Changes())
        FLineDrawings.Keep(before, PrintFlags::Transparent, std::move(drawn));
    return height;
}

// Lines starting below the client area go (never entries 1 to 3), and so
// do stale entries that edits left beyond the last line drawn. A stale
// entry may start exactly where the last drawn line ends (the text end
// lies a byte short of PosLast + 3 in this layout): starts increase
// strictly, so an equal start is stale as well.
void TDChild::TrimTable(int32_t i)
{
    const int32_t bottom = ClientHeightFine();
    for (int32_t k = FnZeilen - 1; k >= 4; --k)
        if (FZeilen[size_t(k)].YZeile > bottom)
            FnZeilen = k;
    while (FnZeilen > i) {
        const TTextStatus& last = FZeilen[size_t(FnZeilen)];
        if (last.ActPos >= PosLast() + 3 || last.ActPos <= FZeilen[size_t(i)].ActPos)
            --FnZeilen;
        else
            break;
    }
    FZeilen.resize(size_t(FnZeilen + 1));
}

void TDChild::RepaintZeile(int32_t i, TCaretZeile* CZ, TTextStatus* After)
{
    if (F == nullptr || FScreen.isNull() || i < 0 || i >= int32_t(FZeilen.size()))
        return;
    const TDeviceMapping mapping = Mapping();
    TImageTarget buffer(FScreen.size(), mapping.LogPixelsX());
    TDeviceContext dc(buffer, Fonts());
    dc.SetMapping(mapping);
    FillBackground(dc);
    const bool last = i >= FnZeilen || i == int32_t(FZeilen.size()) - 1;
    int32_t copyStart = 0;
    int32_t copyEnd = FineToLu(ClientHeightFine());
    if (i >= 2) {
        TTextStatus above = FZeilen[size_t(i - 1)];
        PrintZeile(dc, above, true, nullptr, PrintFlags::Transparent);
        copyStart = FineToLu((FZeilen[size_t(i - 1)].YZeile + FZeilen[size_t(i)].YZeile) / 2);
    }
    if (!last) {
        TTextStatus below = FZeilen[size_t(i + 1)];
        const int32_t h = PrintZeile(dc, below, true, nullptr, PrintFlags::Transparent);
        copyEnd = FineToLu(FZeilen[size_t(i + 1)].YZeile + h / 2);
    }
    TTextStatus line = FZeilen[size_t(i)];
    const int32_t h = PrintZeile(dc, line, true, CZ, PrintFlags::Transparent);
    line.YZeile = FZeilen[size_t(i)].YZeile + h;
    if (After != nullptr)
        *After = line;
    if (last) {
        TTextStatus next = line;
        const int32_t hNext = PrintZeile(dc, next, true, nullptr, PrintFlags::Transparent);
        copyEnd = FineToLu(line.YZeile + hNext / 2);
    }
    QImage image = buffer.Image();
    Caret->ToBitMap(image);
    Caret->Suspend();
    CopyBand(image, copyStart, copyEnd);
    Caret->Release();
}

// The in-place relayout of an insertion: lines first .. last are laid out
// from the entry above each and drawn into one off-screen image, and their
// band is copied over the screen image, with the caret and selection as
// they stand on the screen. The line holding the caret fills the caret
// line on the way, so placing the caret lays out nothing more. While the
// entry after the last line now starts elsewhere in the same paragraph at
// the same height, the band grows by a line, up to the last visible one. Moved: that entry
// still differs, or the text ended inside the band.
int32_t TDChild::DrawLinesInPlace(int32_t first, int32_t last, bool& moved)
{
    const TDeviceMapping mapping = Mapping();
    TImageTarget buffer(FScreen.size().expandedTo(QSize(1, 1)), mapping.LogPixelsX());
    TDeviceContext dc(buffer, Fonts());
    dc.SetMapping(mapping);
    FillBackground(dc);
    nCaretZeile = 0;
    int32_t k = first;
    for (; k <= last; ++k) {
        TTextStatus next = FZeilen[size_t(k)];
        const bool mayHoldCaret = nCaretZeile == 0 && next.ActPos <= PosCaret;
        TCaretZeile line;
        const int32_t h = PrintZeile(dc, next, true, mayHoldCaret ? &line : nullptr, PrintFlags::Transparent);
        next.YZeile = FZeilen[size_t(k)].YZeile + h;
        if (mayHoldCaret && (PosCaret < next.ActPos || next.ActPos > PosLast())) {
            CaretZeile = std::move(line);
            nCaretZeile = k;
        }
        const TTextStatus& old = FZeilen[size_t(k + 1)];
        if (k == last && (old.ActPos != next.ActPos || old.YZeile != next.YZeile)) {
            // A line whose end moved inside its paragraph, the heights
            // staying, takes the next line with it: that one goes in place
            // too, until one starts where it did, rather than the rest of
            // the window being painted again. A new paragraph or a change of
            // height moves everything below.
            if (old.YZeile == next.YZeile && !next.Absatz && last < FnZeilen - 1)
                ++last;
            else
                moved = true;
        }
        const bool stuck = next.ActPos <= FZeilen[size_t(k)].ActPos;
        FZeilen[size_t(k + 1)] = next;
        if (next.ActPos > PosLast() || stuck) {
            // the text ends here: the table too, and the rest is background
            if (FnZeilen != k + 1) {
                FnZeilen = k + 1;
                FZeilen.resize(size_t(FnZeilen + 1));
                moved = true;
            }
            ++k;
            break;
        }
    }
    if (!IsMinimized() && !FScreen.isNull()) {
        QImage image = buffer.Image();
        Caret->ToBitMap(image);
        CopyBand(image, FineToLu(FZeilen[size_t(first)].YZeile), FineToLu(FZeilen[size_t(k)].YZeile));
    }
    return k;
}
