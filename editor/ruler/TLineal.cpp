/*
 * Shows a paragraph's column, margins and tabs over its window and turns marker drags into
 * paragraph formats. SetChild and SetAbsatz bring in the window and the paragraph part; both lead
 * to UpdateChild, which derives zoom, pixel factor and column origin and then has the markers
 * placed. The coordinate functions, the scale and the drags all build on these values. During a
 * drag MarkMoved and UserChange move markers only, leaving FAbs alone; UserFormat then sends the
 * new format as a command.
 */
#include "editor/ruler/TLineal.h"

#include "core/SystemHelpers.h"
#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/numbers/Units.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "platform/TDeviceMapping.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TPainterTarget.h"
#include "platform/fonts/TFontStore.h"
#include "platform/TAppContext.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t LinealFarOutside = int32_t(0xC0000001);
constexpr uint32_t RtlOn = 0x1000;
constexpr int32_t ParagraphFormat = 120;
constexpr int32_t ParagraphDialog = 41031;
constexpr int32_t DocumentFormatDialog = 41048;
constexpr uint32_t CommandMsg = 0x0111;
constexpr int32_t RulerHeight = 26;
constexpr int32_t ScaleFontHeight = 9;  // pixels
constexpr int32_t LightWeight = 300;

// Halves go to the even neighbour (the default rounding mode); values out
// of range (undefined positions) stay far outside.
int32_t RoundEven(double x)
{
    const double r = std::nearbyint(x);
    return r >= INT32_MAX ? INT32_MAX : r <= INT32_MIN ? INT32_MIN : int32_t(r);
}

// In doubles, so that an undefined value far out cannot overflow.
double Shifted(double a, double b, double c = 0)
{
    return a + b + c;
}

// Sums of positions are formed in 64 bits and cut back here, because an undefined margin lies at
// the very end of the 32-bit range and adding an indent could overflow.
int32_t Clamped(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

TColorRef ColorOf(const QColor& c)
{
    return MakeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// The dragged place for the status line: two significant digits, shown
// with two decimals.
QString Centimetres(int32_t pos)
{
    double v = pos / 100.0;
    if (v != 0) {
        // The factor keeps one digit after the leading one: 275 is 2.75, the factor 10 gives 27.5,
        // rounded to 28, and the text is "2.80 cm"; 1234 becomes "12.00 cm". Zero is left out
        // because it has no logarithm.
        const double factor = std::pow(10.0, 1 - std::floor(std::log10(std::abs(v))));
        v = std::nearbyint(v * factor) / factor;
    }
    return QString::number(v, 'f', 2) + QStringLiteral(" cm");
}

}  // namespace

TLineal::TLineal(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(RulerHeight);
    setAutoFillBackground(false);
    // The markers read the ruler's height when constructed, so the fixed height is set before.
    // Later children lie on top: FAll comes after FRight and stays within reach where both share a
    // place in right-to-left text.
    FLeft = new TLinMark(*this, TLinMarkArt::lmLeft);
    FIndent = new TLinMark(*this, TLinMarkArt::lmIndent);
    FRight = new TLinMark(*this, TLinMarkArt::lmRight);
    FAll = new TLinMark(*this, TLinMarkArt::lmAll);
    for (TLinTab*& tab : FTabs)
        tab = new TLinTab(*this);
    setEnabled(false);
    PlaceMarkers();
}

TLineal::~TLineal() = default;

// The coordinate functions, the scale and the tab painting use this test, which gives
// left-to-right without a window; placing and dragging markers ask FAbs.IsRTL() instead.
bool TLineal::IsRTL() const
{
    return FChild != nullptr && (FAbs.Schrift.Flags & RtlOn) != 0;
}

void TLineal::SetChild(TDChild* Child)
{
    // The same window again changes nothing, so after scrolling or zooming the caller has to use
    // UpdateChild.
    if (Child == FChild)
        return;
    FChild = Child;
    UpdateChild();
}

void TLineal::SetAbsatz(const TAbsatzTeil* A)
{
    if (A == nullptr) {
        FHasAbsatz = false;
        setEnabled(false);
        update();
        return;
    }
    // UpdateChild overwrites FAbs.VonRand with the shown origin, so the part's own value is put
    // back for the comparison. If nothing changed, the shown origin returns; otherwise every
    // scrolled view would look like a new paragraph.
    const int32_t shown = FAbs.VonRand;
    FAbs.VonRand = SVonRand;
    if (FHasAbsatz && A->IsEqual(FAbs)) {
        FAbs.VonRand = shown;
        return;
    }
    SVonRand = A->VonRand == FormatAlgebra::NotSetInt ? 0 : A->VonRand;
    FAbs = *A;
    FHasAbsatz = true;
    UpdateChild();
}

void TLineal::UpdateChild()
{
    setEnabled(FChild != nullptr && FHasAbsatz);
    FZoomfactor = FChild != nullptr ? std::sqrt(FChild->Zoomfactor()) : 1.0;
    const int32_t dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    TDeviceMapping mapping(dpi, dpi);
    SetupDC(mapping, FZoomfactor);
    // Measured over 1000 tenths of a millimetre and then divided, so that any rounding in the
    // conversion weighs little. Pixel2tmmX below needs this factor and FZoomfactor already set.
    Ftmm2PixelX = LuToPixelX(mapping, TmmToLu(1000)) / 1000.0;
    // Starts again from the stored value each time; otherwise scroll and window offsets would add
    // up from call to call. With 200 stored, a scroll of 5 and a client edge worth 30, the origin
    // is 200 - 50 + 30 = 180.
    FAbs.VonRand = FHasAbsatz ? SVonRand : 0;
    if (FChild != nullptr) {
        if (FChild->AnsichtModus() != 0)
            FAbs.VonRand -= FChild->HScroll() * 10;
        else
            FAbs.VonRand = 0;
        const QWidget* client = FChild->Client() != nullptr ? FChild->Client() : FChild;
        FAbs.VonRand += Pixel2tmmX(mapFromGlobal(client->mapToGlobal(QPoint(0, 0))).x());
    }
    PlaceMarkers();
    update();
}

int32_t TLineal::Indent() const
{
    return FAbs.Einzug == FormatAlgebra::NotSetInt ? 0 : FAbs.Einzug;
}

void TLineal::PlaceMarkers()
{
    if (!FHasAbsatz) {
        for (TLinMark* mark : {FLeft, FIndent, FRight, FAll})
            mark->hide();
        for (TLinTab* tab : FTabs)
            tab->hide();
        return;
    }
    const int32_t indent = Indent();
    const bool rtl = FAbs.IsRTL();
    FLeft->SetPos(FAbs.Left);
    // The indent is measured inwards from the start margin: with margins 100 and 1500 and an
    // indent of 50 the marker stands at 150, or at 1450 in right-to-left text.
    FIndent->SetPos(rtl ? Clamped(int64_t(FAbs.Right) - indent) : Clamped(int64_t(FAbs.Left) + indent));
    FRight->SetPos(FAbs.Right);
    FAll->SetPos(rtl ? FRight->Pos() : FLeft->Pos());
    for (int32_t i = 0; i < TabMarkers; ++i) {
        const TTab& tab = FAbs.Tabs[i];
        TLinTab& marker = *FTabs[size_t(i)];
        // 'X' marks an entry without a tab. Typ is set before SetPos because SetPos hides a marker
        // whose Typ is 0.
        if (tab.T == 'X') {
            marker.Typ = 0;
        } else {
            marker.Typ = tab.T;
            marker.Fill = tab.Fill;
        }
        marker.SetPos(tab.X);
    }
    for (TLinMark* mark : {FLeft, FIndent, FRight, FAll})
        mark->setVisible(isEnabled());
    for (TLinTab* tab : FTabs)
        tab->setVisible(isEnabled());
}

// ---- coordinates ----

int32_t TLineal::tmm2PixelX(int32_t T) const
{
    return RoundEven(T / FZoomfactor * Ftmm2PixelX);
}


int32_t TLineal::Pixel2tmmX(int32_t P) const
{
    return RoundEven(P * FZoomfactor / Ftmm2PixelX);
}

int32_t TLineal::XPos2Pixel(int32_t X, bool NoRTL) const
{
    if (X == TLinMark::NoPos)
        return LinealFarOutside;
    // With origin 200 and width 1600, position 250 lies at 450 from the ruler's left, or at 1550
    // when counted from the right edge. NoRTL keeps the count from the left, as the margin markers
    // need.
    const double t = !IsRTL() || NoRTL ? Shifted(X, FAbs.VonRand) : Shifted(FAbs.VonRand, FAbs.Breite, -double(X));
    return RoundEven(t / FZoomfactor * Ftmm2PixelX);
}

// Reverses XPos2Pixel up to rounding; NoRTL has to be the same in both directions, or a dragged
// marker would jump to the mirrored side.
int32_t TLineal::XPixel2Pos(int32_t X, bool NoRTL) const
{
    if (!IsRTL() || NoRTL)
        return Pixel2tmmX(X) - FAbs.VonRand;
    return FAbs.VonRand + FAbs.Breite - Pixel2tmmX(X);
}

int32_t TLineal::XPos2Lu(int32_t p) const
{
    const double x = IsRTL() ? FAbs.VonRand + FAbs.Breite - p : p + FAbs.VonRand;
    return TmmFloatToLu(x / FZoomfactor);
}

// ---- dragging ----

void TLineal::Limits(TLinMarkArt Art, int32_t& Min, int32_t& Max) const
{
    // Taken from FAbs and not from the markers, so the range does not shift while a marker is
    // dragged.
    const int64_t L = FAbs.Left, R = FAbs.Right, B = FAbs.Breite, E = Indent();
    const bool rtl = FAbs.IsRTL();
    int64_t min = 0, max = B;
    switch (Art) {
    case TLinMarkArt::lmAll:
        // lmAll carries the indent along, so the first line must stay in the column too. Left to
        // right with right margin 1500, an indent of 50 gives 0 to 1425, and a hanging indent of
        // -50 gives 50 to 1475.
        min = rtl ? L + SnapStep + std::max<int64_t>(E, 0) : std::max<int64_t>(-E, 0);
        max = rtl ? B + std::min<int64_t>(E, 0) : R - SnapStep - std::max<int64_t>(E, 0);
        break;
    case TLinMarkArt::lmLeft:
        max = rtl ? R - SnapStep : R - SnapStep - std::max<int64_t>(E, 0);
        break;
    case TLinMarkArt::lmIndent:
        min = rtl ? L + SnapStep : 0;
        max = rtl ? B : R - SnapStep;
        break;
    case TLinMarkArt::lmRight: min = L + SnapStep + std::max<int64_t>(E, 0); break;
    case TLinMarkArt::lmTab: break;
    }
    Min = Clamped(min);
    Max = Clamped(max);
}

int32_t TLineal::Snapped(int32_t Position, bool Alt)
{
    const int32_t step = Alt ? 1 : SnapStep;
    // Half a step is added before rounding, so a place past one step goes on to the next: 25 gives
    // 37 / 25 = 1.48 and stays 25, 26 gives 1.52 and becomes 50. With Alt the step is 1, the half
    // is 0 and the position is unchanged.
    return step * RoundEven(double(Position + step / 2) / step);
}

void TLineal::MarkMoved(TLinMark& Mark, int32_t RulerX, bool Alt)
{
    const bool noRtl = Mark.Art() != TLinMarkArt::lmTab;
    int32_t snapped = Snapped(XPixel2Pos(RulerX - TLinMark::MarkWidth / 2, noRtl), Alt);
    int32_t min = 0, max = 0;
    Limits(Mark.Art(), min, max);
    // Limiting comes after snapping, so a limit between two steps can be reached. In a very narrow
    // column min may exceed max, a case std::clamp does not allow.
    if (snapped > max)
        snapped = max;
    else if (snapped < min)
        snapped = min;
    Mark.SetPos(snapped);
    if (FChild != nullptr)
        FChild->Host().SetStatusLine(Centimetres(snapped));
    UserChange(Mark);
}

// Keeps the dependent markers in step during a drag. Moving lmAll takes the margin and the indent
// along; moving a margin alone leaves the indent marker standing, which is why UserFormat then
// works out a new Einzug.
void TLineal::UserChange(TLinMark& Sender)
{
    const bool rtl = FAbs.IsRTL();
    const int32_t indent = Indent();
    switch (Sender.Art()) {
    case TLinMarkArt::lmAll:
        if (rtl) {
            FRight->SetPos(Sender.Pos());
            FIndent->SetPos(Sender.Pos() - indent);
        } else {
            FLeft->SetPos(Sender.Pos());
            FIndent->SetPos(Sender.Pos() + indent);
        }
        break;
    case TLinMarkArt::lmLeft:
        if (!rtl)
            FAll->SetPos(Sender.Pos());
        break;
    case TLinMarkArt::lmRight:
        if (rtl)
            FAll->SetPos(Sender.Pos());
        break;
    default: break;
    }
}

void TLineal::UserFormat(TLinMark& Sender)
{
    if (FChild == nullptr)
        return;
    TAbsatz format;
    // Only the fields set below carry a value; the rest stay undefined, so that the command
    // concerns the dragged property alone.
    format.Undefine();
    TAbsatzTeil& part = format.A[0];
    const bool rtl = FAbs.IsRTL();
    const int32_t pos = Sender.Pos();
    switch (Sender.Art()) {
    case TLinMarkArt::lmAll:
        (rtl ? part.Right : part.Left) = pos;
        break;
    case TLinMarkArt::lmLeft:
        part.Left = pos;
        if (!rtl)
            part.Einzug = FIndent->Pos() - FLeft->Pos();
        break;
    case TLinMarkArt::lmIndent:
        part.Einzug = rtl ? FRight->Pos() - pos : pos - FLeft->Pos();
        break;
    case TLinMarkArt::lmRight:
        part.Right = pos;
        if (rtl)
            part.Einzug = FRight->Pos() - FIndent->Pos();
        break;
    case TLinMarkArt::lmTab: {
        auto& tab = static_cast<TLinTab&>(Sender);
        int32_t entry = 0;
        // A moved tab takes two entries, the deletion at its old place and the tab at the new one.
        // A tab made by a double click has no old place, so it goes into entry 0.
        if (tab.OldPos != TLinTab::NoOldPos) {
            part.Tabs[0] = TTab{tab.OldPos, 'X', 0};
            entry = 1;
        }
        if (pos >= 0)
            part.Tabs[entry] = TTab{pos, tab.Typ, tab.Fill};
        break;
    }
    }
    // Through the main window, so that the edit is recorded for macros.
    if (TQRXMainBasic* main = FChild->Host().MainBasic())
        main->RepeatMsgDo(CommandMsg, ParagraphFormat, rm_Absatz, &format);
    else
        FChild->WMCommand(ParagraphFormat, TCommandArg(format));
}

void TLineal::DoubleClickAt(int32_t RulerX)
{
    const int32_t pos = XPixel2Pos(RulerX);
    // Inside the column the first free marker becomes an 'L' tab, with a warning beep if all are
    // taken; on the edges or outside, the document format dialog opens.
    if (pos > 0 && pos < FAbs.Breite) {
        for (TLinTab* tab : FTabs) {
            if (tab->Typ != 0)
                continue;
            tab->Typ = 'L';
            tab->SetPos(pos);
            // The marker may have held another tab before; a leftover OldPos would make UserFormat
            // delete a tab there.
            tab->OldPos = TLinTab::NoOldPos;
            UserFormat(*tab);
            return;
        }
        BeepWarning();
        return;
    }
    SendCommand(DocumentFormatDialog);
}

void TLineal::MarkDoubleClicked()
{
    if (FChild != nullptr)
        FChild->WMCommand(ParagraphDialog, TCommandArg());
}

void TLineal::SendCommand(int32_t id)
{
    if (FChild == nullptr)
        return;
    if (TQRXMainBasic* main = FChild->Host().MainBasic())
        main->TryPassMenuClick(id);
    else
        FChild->WMCommand(id, TCommandArg());
}

// ---- painting ----

void TLineal::PaintScale(TDeviceContext& DC, int32_t h)
{
    TDeviceMapping mapping(DC.DpiX(), DC.DpiY());
    SetupDC(mapping, FZoomfactor);
    DC.SaveDC();
    DC.SetMapping(mapping);
    const TColorRef shadow = ColorOf(palette().color(QPalette::Dark));
    const TColorRef light = ColorOf(palette().color(QPalette::Light));
    const int32_t top = PixelToLuY(mapping, 4);
    const int32_t bottom = PixelToLuY(mapping, h - 4);
    // In right-to-left text position 0 is the right edge, so the two ends are put in order first.
    const int32_t x0 = std::min(XPos2Lu(0), XPos2Lu(FAbs.Breite));
    const int32_t x1 = std::max(XPos2Lu(0), XPos2Lu(FAbs.Breite));
    DC.SelectPen(TPen{TPenKind::Solid, 0, shadow});
    DC.SelectBrush(TBrush{false, FChild != nullptr ? FChild->ColorTxtBk() : 0xFFFFFF});
    DC.Rectangle(x0, top, x1, bottom);
    DC.SelectPen(TPen{TPenKind::Solid, 0, light});
    DC.MoveTo(x0, bottom - PixelToLuY(mapping, 1));
    DC.LineTo(x1, bottom - PixelToLuY(mapping, 1));

    // The scale: ticks every 2.5 mm outwards from the start edge, numbered
    // every centimetre.
    DC.SelectPen(TPen{TPenKind::Solid, 0, 0});
    DC.SetTextColor(ColorOf(palette().color(QPalette::WindowText)));
    DC.SetBkMode(TDeviceContext::TBkMode::Transparent);
    DC.SetTextAlign(TDeviceContext::AlignCenter | TDeviceContext::AlignTop | TDeviceContext::AlignUpdateCP);
    TFontKey font;
    font.FaceName = QStringLiteral("Liberation Sans");
    font.Height = -PixelToLuY(mapping, ScaleFontHeight);
    font.Weight = LightWeight;
    font.Charset = 0;
    DC.SelectFont(font);
    const int32_t mid = h / 2;
    for (const int32_t direction : {1, -1}) {
        const int32_t step = SnapStep * direction * (IsRTL() ? -1 : 1);
        for (int32_t p = step;; p += step) {
            const int32_t x = XPos2Lu(p);
            if (p % 100 == 0) {
                DC.MoveTo(x, PixelToLuY(mapping, mid - 5));
                DC.TextOut(x, PixelToLuY(mapping, mid - 5), QString::number(p / 100));
            } else {
                // The remainder keeps the sign of p, so abs is needed on the negative side: -150
                // gives -50 and gets the longer half-centimetre tick, while 125 gets the short
                // one.
                const int32_t half = std::abs(p % 100) == 50 ? 3 : 1;
                DC.MoveTo(x, PixelToLuY(mapping, mid - half));
                DC.LineTo(x, PixelToLuY(mapping, mid + half));
            }
            const int32_t px = XPos2Pixel(p);
            if (px > width() || px < 0)
                break;
        }
    }

    // The default tab stops below the right margin.
    DC.SelectPen(TPen{TPenKind::Solid, 0, shadow});
    const int32_t distance = Preferences().TabStops;
    // The test for a positive distance also keeps the loop from running forever, since a step of 0
    // would never reach the right margin.
    for (int32_t t = distance; distance > 0 && t < FAbs.Right; t += distance) {
        DC.MoveTo(XPos2Lu(t), PixelToLuY(mapping, h - 4));
        DC.LineTo(XPos2Lu(t), PixelToLuY(mapping, h - 1));
    }
    DC.RestoreDC(-1);
}

void TLineal::paintEvent(QPaintEvent*)
{
    {
        // The block ends this painter before TPainterTarget takes over the widget, as Qt allows
        // only one active painter on it at a time.
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(r, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    if (!isEnabled())
        return;
    TPainterTarget target(*this);
    TDeviceContext dc(target, TAppContext::Current().Global<TFontStore>());
    PaintScale(dc, height());
}

void TLineal::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled())
        DoubleClickAt(int32_t(event->position().x()));
}

void TLineal::resizeEvent(QResizeEvent*)
{
    // Only the vertical places depend on the ruler's size; the horizontal ones come from zoom and
    // origin and are set in PlaceMarkers.
    for (TLinMark* mark : {FLeft, FIndent, FRight, FAll})
        mark->PlaceVertically();
    for (TLinTab* tab : FTabs)
        tab->PlaceVertically();
}
