// Drawing one run of a shaped line: its text (justified by the machine),
// the strike-out through justification gaps, object frames, graphic fields and the
// nested boxes of the text areas it lies in.
#include "layout/shaping/TRunText.h"

#include "core/numbers/Colors.h"
#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"
#include "layout/ObjectPainting.h"
#include "layout/fonts/AreaColors.h"
#include "layout/PrintLine.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/shaping/TCommonLineSettings.h"
#include "layout/shaping/TDCFileX.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/TLayoutPreferences.h"
#include "layout/shaping/TRun.h"
#include "layout/fonts/TextColors.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TGlobalDrawObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

using ClassicLineSupport::DeciPtField;

namespace {

int32_t RunTextDrawingRound(double x)
{
    return int32_t(std::nearbyint(x));
}

bool StruckOut(const TSchrift& s)
{
    return s.GetFontStyle(TSchrift::fsStrikeOut) == 1;
}

}  // namespace

TColorRef TRunText::TextColor() const
{
    const bool special = Run.Typus == TRunTypus::rt_Sonderzeichen;
    const bool hidden = Run.Schrift.GetFontStyle(TSchrift::fsHidden) == 1;
    if (Ansicht::IsDeviceOutput(LS.AnsichtModus) || (!special && !hidden))
        return ScreenTextColor(Run.Schrift, LS.AnsichtModus);
    if (special && hidden)
        return HiddenCommandColor();
    return TAppContext::Current().Global<TLayoutPreferences>().HiddenText;
}

void TRunText::Print(int32_t yOben)
{
    TDeviceContext& dc = *LS.DC;
    const int32_t saved = dc.SaveDC();
    const int32_t x = Run.Left;
    const int32_t y = Run.YPos + DeciPtToLu(std::clamp(ClassicLineSupport::SetOr0(Run.Schrift.Pos), -8000, 8000));
    const bool printing = Ansicht::IsDeviceOutput(LS.AnsichtModus);
    switch (Run.Typus) {
    case TRunTypus::rt_Text:
        if (!StruckOut(Run.Schrift)) {
            DrawText(FText, x, y, yOben);
        } else if (FIsEnde && printing) {
            // The strike-out stops with the word, not with its spaces; a
            // run of nothing but trailing blanks is left out whole.
            if (!IsWhiteSpace())
                DrawText(FText.JustifiedText(), x, y, yOben);
            else
                dc.SetTextColor(TextColor());
        } else {
            DrawText(FText, x, y, yOben);
            DrawStrikeOutFill(x, y, yOben);
        }
        break;
    case TRunTypus::rt_Sonderzeichen:
        if (FText.Len() == 0 || FText.S()[0].unicode() < 0x20) {
            dc.SetTextColor(TextColor());
            break;
        }
        DrawText(FText, x, y, yOben);
        if (StruckOut(Run.Schrift))
            DrawStrikeOutFill(x, y, yOben);
        break;
    case TRunTypus::rt_OLE:
        dc.SetTextColor(TextColor());
        DrawObject(x, Run.YPos);
        break;
    case TRunTypus::rt_Field:
        dc.SetTextColor(TextColor());
        DrawGraphicField(x, y);
        break;
    }
    dc.RestoreDC(saved);
}

void TRunText::DrawText(const TOpenTypeString& s, int32_t x, int32_t y, int32_t yOben)
{
    TDeviceContext& dc = *LS.DC;
    TFontMachine& m = Run.Machine();
    m.SetJust(Run.SpaceJust, Run.DoArabJust ? Run.SpaceArabJust : 0, Run.SpaceChars);
    dc.SetTextColor(TextColor());
    int32_t top = yOben;
    m.Print(dc, QPoint(x, y), Ansicht::IsDeviceOutput(LS.AnsichtModus) ? nullptr : &top, s);
}

// A struck-out space that received justification is drawn again and again
// across its gap, so that the strike-out line runs through.
void TRunText::DrawStrikeOutFill(int32_t x, int32_t y, int32_t yOben)
{
    if (FIsEnde || Run.SpaceJust <= 0 || FText.S() != QStringLiteral(" "))
        return;
    const double gap = Run.SpaceJust / 100;  // logical units
    const int32_t step = std::max(1, FineToLu(Breite()) / 2);
    int32_t at = x + RunTextDrawingRound(gap);
    const int32_t times = RunTextDrawingRound(gap / step) + 1;
    TFontMachine& m = Run.Machine();
    m.SetJust(0, 0, 0);
    int32_t top = yOben;
    for (int32_t i = 0; i < times; ++i, at -= step)
        m.Print(*LS.DC, QPoint(at, y), Ansicht::IsDeviceOutput(LS.AnsichtModus) ? nullptr : &top, FText);
}

// Drawn objects paint themselves (always on a device); the edit and
// made-up views show the frame as well.
void TRunText::DrawObject(int32_t x, int32_t y)
{
    const bool device = Ansicht::IsDeviceOutput(LS.AnsichtModus);
    if (TAppContext::Current().Global<TLayoutPreferences>().DrawObjects || device) {
        TQRXObjRef ref;
        if (F.File().GetObjRef(Run.FCode, ref) && ref.O != nullptr)
            PaintObject(*LS.DC, ref, x, y);
    }
    if (LS.AnsichtModus == Ansicht::Edit || LS.AnsichtModus == Ansicht::MadeUp)
        DrawObjectFrame(x, y);
}

// A field that fails to draw leaves its box empty rather than the line.
void TRunText::DrawGraphicField(int32_t x, int32_t y)
{
    try {
        PaintGraphicField(*LS.DC, F.File(), Run.FCode, x, y, Run.Schrift);
    } catch (const std::exception&) {
    }
}

void TRunText::DrawObjectFrame(int32_t x, int32_t y)
{
    TDeviceContext& dc = *LS.DC;
    const TColorRef colour = Run.Schrift.GetFontStyle(TSchrift::fsHidden) == 1
                                 ? TAppContext::Current().Global<TLayoutPreferences>().HiddenText
                                 : TAppContext::Current().Global<TGlobalDrawObjects>().WindowText;
    const TPen oldPen = dc.SelectPen(TPen{TPenKind::Solid, 0, colour});
    const TBrush oldBrush = dc.SelectBrush(TBrush{true, 0});
    dc.Rectangle(x, y - FineToLu(Run.FObjHeight - Run.FObjBaseline), x + FineToLu(Breite()),
                 y + FineToLu(Run.FObjBaseline));
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// One box per nesting level of the run's areas, each inset from the one
// around it and in its colour blended into the outer one's.
void TRunText::DrawBackground()
{
    if (LS.AnsichtModus != Ansicht::Edit && LS.AnsichtModus != Ansicht::MadeUp)
        return;
    const TTextFlags& areas = Run.BerFlg;
    const int32_t levels = areas.LevelCount();
    if (levels == 0 || Run.LeftMrg >= Run.RightMrg)
        return;
    const int32_t zeile = std::abs(DeciPtField(LS.AbsTl != nullptr ? LS.AbsTl->Zeile : 0));
    const int32_t above = std::max(FineToLu(Run.Ascent() - Run.InternalLeading()), DeciPtToLu(zeile * 75 / 100));
    const int32_t below = std::min(FineToLu(Run.Descent()), DeciPtToLu(zeile * 22 / 100));
    int32_t top = Run.YPos - above, bottom = Run.YPos + below;
    const int32_t inset = std::max(DeciPtToLu(2), 20);
    const TLayoutPreferences& prefs = TAppContext::Current().Global<TLayoutPreferences>();
    const TColorRef window = F.File().ColorTxtBk();
    TColorRef colour = AreaColor(prefs, LS.AnsichtModus, areas.GetLevel(0), window);
    TDeviceContext& dc = *LS.DC;
    const TPen oldPen = dc.SelectPen(TPen{});
    const TBrush oldBrush = dc.SelectBrush(TBrush{});
    for (int32_t level = 0; level < levels && top < bottom; ++level) {
        dc.SelectPen(TPen{TPenKind::Solid, 0, colour});
        dc.SelectBrush(TBrush{false, colour});
        dc.Rectangle(Run.LeftMrg, top, Run.RightMrg, bottom);
        top += inset;
        bottom -= inset;
        if (level + 1 < levels) {
            const TColorRef next = AreaColor(prefs, LS.AnsichtModus, areas.GetLevel(level + 1), window);
            colour = TColorRef(BlendColors(TColor(colour), TColor(next), 80));
        }
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
