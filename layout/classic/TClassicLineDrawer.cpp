#include "layout/classic/TClassicLineDrawer.h"

#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"
#include "document/text/markup/TQRXObjRef.h"
#include "layout/fonts/AreaColors.h"
#include "layout/CharacterFormat.h"
#include "layout/LineMarks.h"
#include "layout/PrintLine.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/TLayoutPreferences.h"
#include "layout/fonts/TextColors.h"
#include "layout/fonts/Underline.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TGlobalDrawObjects.h"
#include "layout/ObjectPainting.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace ClassicLineSupport;

namespace {

// A character that starts this far left of what is drawn overlaps it
// (logical units).
constexpr int32_t OverlapUnits = 15;
// Right-to-left runs wider than this are not filled behind (logical units).
constexpr int32_t MaxRunFill = 32767;
// A line's clip reaches this far beyond its band's ends, so that overhangs
// into the margins stay whole (logical units: one metre).
constexpr int32_t ClassicLineClipOverhang = 100000;

bool IsHighSurrogate(uint16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLowSurrogate(uint16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

}  // namespace

TClassicLineDrawer::TClassicLineDrawer(TDeviceContext& dc, TDCFile& file, TDateiFormatBasic& format,
                                       const TAbsatz& absatz, int32_t modus, uint32_t flags)
    : FDC(dc), FFile(file), FFormat(format), FAbsatz(absatz),
      FPrefs(TAppContext::Current().Global<TLayoutPreferences>()),
      FGlobals(TAppContext::Current().Global<TGlobalDrawObjects>()), FModus(modus), FFlags(flags)
{
    FParaSchrift = absatz.A[0].Schrift;
    FParaSchrift.NoUndefined(DefaultSchrift);
}

int32_t TClassicLineDrawer::Lu(int32_t fine) const
{
    return FineToLu(fine);
}

bool TClassicLineDrawer::Screen() const
{
    return !Ansicht::IsDeviceOutput(FModus);
}

// Text is set on an opaque background on screen, and with transparent
// painting only where its background is marked; never on a device.
bool TClassicLineDrawer::Opaque() const
{
    if (!Screen())
        return false;
    return (FFlags & PrintFlags::Transparent) == 0 || FBkMarked;
}

void TClassicLineDrawer::DrawLineClass(const TLinePositions& placed, const TLaidOutLine& laid, const TLineBox& box,
                                       const TLineEvents& events)
{
    const int32_t saved = FDC.SaveDC();
    PrepareLine(box);
    const bool clipped = ClipToLine();
    for (size_t i = 0; i < placed.Elements.size(); ++i)
        DrawElement(placed, i, laid);
    FlushRun();
    CloseUnderlineRun();
    if (clipped)
        FDC.RestoreDC(saved + 1);
    if (FModus != Ansicht::Edit)
        DrawTabFills(laid);
    const bool fillBands = Screen() && (FFlags & PrintFlags::Transparent) == 0;
    if (fillBands && FCursor < Lu(box.Right))
        FDC.FillRect(FCursor, FTop, Lu(box.Right), FBottom, TBrush{false, FGlobals.Window});
    DrawBarTabs();
    DrawMarks(events);
    FDC.RestoreDC(saved);
}

void TClassicLineDrawer::PrepareLine(const TLineBox& box)
{
    FBox = box;
    FTop = Lu(box.Top);
    FBottom = Lu(box.Top + box.Height);
    FLineBaseline = Lu(box.Top + box.Height - box.Descent);
    FBaseline = FLineBaseline;
    FCursor = Lu(box.X0);
    if (Screen() && (FFlags & PrintFlags::Transparent) == 0) {
        if (box.Left < box.X0)
            FDC.FillRect(Lu(box.Left), FTop, FCursor, FBottom, TBrush{false, FGlobals.Window});
        FillOutsideReach();
    }
    FDC.SetTextCharacterExtra(0);
    FDC.SetTextAlign(TDeviceContext::AlignLeft | TDeviceContext::AlignBaseline | TDeviceContext::AlignNoUpdateCP);
    FBk = FGlobals.Window;
    FSchrift = FParaSchrift;
    UpdateColours();
    if ((FFlags & PrintFlags::ParagraphAreas) != 0)
        FDC.FillRect(Lu(box.AreaLeft + FineOfTmm(FAbsatz.A[0].Left)), FTop,
                     Lu(box.AreaLeft + FineOfTmm(FAbsatz.A[0].Right)), FBottom, FGlobals.Light3D);
}

// Opaque text paints the cells of its fonts; what lies above the lowest
// ascent and below the smallest descent of the line no cell may cover, so
// it is cleared here, across the band.
void TClassicLineDrawer::FillOutsideReach()
{
    if (!FBox.Reach.IsSet())
        return;
    const int32_t baseline = FBox.Top + FBox.Height - FBox.Descent;
    const int32_t ascentLine = Lu(baseline - FBox.Reach.MinAscent);
    const int32_t descentLine = Lu(baseline + FBox.Reach.MinDescent);
    const TBrush window{false, FGlobals.Window};
    if (ascentLine > FTop)
        FDC.FillRect(Lu(FBox.Left), FTop, Lu(FBox.Right), std::min(ascentLine, FBottom), window);
    if (descentLine < FBottom)
        FDC.FillRect(Lu(FBox.Left), std::max(descentLine, FTop), Lu(FBox.Right), FBottom, window);
}

// A cell whose ascent with its internal leading reaches above the line
// would paint over the line before: on screen the text keeps to the line's
// band, widened up to the lowest such ascent line and down to the smallest
// descent line where those lie outside it, so that the cells of the
// smallest font on the line stay whole and only taller ones are cut. One
// SaveDC more when it clips.
bool TClassicLineDrawer::ClipToLine()
{
    if (!Screen() || !FBox.Reach.IsSet() || FBox.Reach.MaxAscentPlusLeading <= FBox.Height - FBox.Descent)
        return false;
    const int32_t baseline = FBox.Top + FBox.Height - FBox.Descent;
    const int32_t top = std::min(FTop, Lu(baseline - FBox.Reach.MinAscentPlusLeading));
    const int32_t bottom = std::max(FBottom, Lu(baseline + FBox.Reach.MinDescent));
    FDC.SaveDC();
    FDC.IntersectClipRect(Lu(FBox.Left) - ClassicLineClipOverhang, top, Lu(FBox.Right) + ClassicLineClipOverhang,
                          bottom);
    return true;
}

void TClassicLineDrawer::DrawElement(const TLinePositions& placed, size_t& i, const TLaidOutLine& laid)
{
    const TPrintChar& e = placed.Elements[i];
    const bool rtl = placed.RightToLeft[i];
    switch (e.Ch) {
    case ElementCode::Areas: ChangeAreas(e.F); return;
    case ElementCode::FontChange: ChangeFont(e); return;
    case ElementCode::ControlColour:
        FControlColour = e.F == 1;
        UpdateColours();
        return;
    case ElementCode::Tab:
        if (FRun.Open && FRun.X2 <= FRun.X1)
            FRun.X1 = FRun.X2 = Lu(e.X);
        return;
    case ElementCode::RightToLeft:
        if (e.P != -2)
            FillRunBackground(placed, i);
        else
            FCursor = std::max(FCursor, FRunRight);  // what follows the run starts past it
        return;
    case ElementCode::Object: DrawObject(e, rtl); return;
    case ElementCode::Field: DrawField(e, rtl); return;
    case ElementCode::DropCapital:
        if (e.P == 0)
            DrawDropCapital(e, laid.DropCap);
        return;
    case ElementCode::CombiningMarker: FAfterCombining = true; return;
    case ElementCode::Hidden: FLastHidden = e.F; return;
    case ElementCode::FixedSpace: DrawCharacter(QStringLiteral(" "), Lu(e.X), rtl); return;
    default: break;
    }
    // Zero-width spaces and word joiners have no ink; fonts lack them, and
    // a printer would draw the missing-glyph box in their place.
    if (e.Ch < 32 || IsLowSurrogate(e.Ch) || e.Ch == 0x200B || e.Ch == 0x2060)
        return;
    QString text(QChar(e.Ch));
    if (IsHighSurrogate(e.Ch) && i + 1 < placed.Elements.size()) {
        text += QChar(placed.Elements[i + 1].Ch);
        ++i;
    } else if (e.Ch == ' ' && FModus == Ansicht::Edit && (FFlags & PrintFlags::ShowControls) != 0) {
        text = QString(QChar(0x00B7));
    }
    DrawCharacter(text, Lu(e.X), rtl);
}

void TClassicLineDrawer::ChangeAreas(int32_t flags)
{
    FAreas.FF = uint32_t(flags);
    FBk = AreaBackgroundColor(FPrefs, FModus, FAreas, FGlobals.Window);
    UpdateColours();
}

void TClassicLineDrawer::ChangeFont(const TPrintChar& e)
{
    if (e.F == -2) {
        SelectDrawFont(FAreas.Bereich(), FFontPos, e.P, nullptr);
        return;
    }
    SelectDrawFont(FAreas.Bereich(), e.F, 100, nullptr);
    CheckUnderlineRun();
}

void TClassicLineDrawer::SelectDrawFont(uint8_t areaKind, int32_t fontPos, int32_t proz, const TSchrift* modifier)
{
    // Margin text takes its margin's format, as the layout measured it; a
    // margin column's own text has its format as the paragraph's.
    const bool inMargin = areaKind == TTextFlags::KindInnerMargin || areaKind == TTextFlags::KindOuterMargin;
    const uint8_t margin = inMargin ? areaKind : 0;
    FSchrift = CharacterFormatAt(FFile, FFormat, FAbsatz, FParaSchrift, margin, fontPos);
    if (modifier != nullptr) {
        TSchrift over = *modifier;
        over.NoUndefined(FSchrift);
        FSchrift = over;
    }
    FFontPos = fontPos;
    FProz = proz;
    FDC.SelectFont(TDesignSchrift::GetDeviceSchrift(FSchrift, proz));
    int32_t shift = DeciPtToLu(std::clamp(SetOr0(FSchrift.Pos), -1000, 1000));
    if (FSchrift.GetFontStyle(TSchrift::fsSuperscript) == 1)
        shift -= DeciPtToLu(TDesignSchrift::SuperScriptPosOf(FSchrift));
    else if (FSchrift.GetFontStyle(TSchrift::fsSubscript) == 1)
        shift += DeciPtToLu(TDesignSchrift::SubScriptPosOf(FSchrift));
    FBaseline = FLineBaseline + shift;
    UpdateColours();
}

void TClassicLineDrawer::UpdateColours()
{
    const bool hidden = FSchrift.GetFontStyle(TSchrift::fsHidden) == 1;
    if (FControlColour && hidden)
        FText = HiddenCommandColor(FGlobals.WindowText, FPrefs.HiddenText);
    else if (FControlColour || hidden)
        FText = FPrefs.HiddenText;
    else
        FText = ScreenTextColor(FSchrift, FModus, FGlobals.WindowText);
    FBkMarked = Screen() && (FBk != FGlobals.Window || FSchrift.GetFontStyle(TSchrift::fsItalic) == 1);
    FDC.SetTextColor(FText);
    FDC.SetBkColor(FBk);
}

// Every character lands at its own x on every device; characters that
// need no special handling go to the device in runs. Right-to-left ones and
// those that overlap what is drawn are drawn one by one, as their
// backgrounds and transparency are decided character by character.
void TClassicLineDrawer::DrawCharacter(const QString& text, int32_t x, bool rightToLeft)
{
    const bool overlaps = !rightToLeft && Screen() && (FFlags & PrintFlags::Transparent) == 0 &&
                          (FAfterCombining || x <= FCursor - OverlapUnits);
    const int32_t advance = rightToLeft || overlaps ? DrawAlone(text, x, rightToLeft, overlaps) : AddToRun(text, x);
    FAfterCombining = false;
    if (FRun.Open) {
        if (FRun.X2 <= FRun.X1)
            FRun.X1 = x, FRun.X2 = x + advance;
        else
            FRun.X1 = std::min(FRun.X1, x), FRun.X2 = std::max(FRun.X2, x + advance);
    }
    if (!rightToLeft)
        FCursor = std::max(FCursor, x + advance);
}

// A gap inside a run needs no fill of its own: the run's cell (opaque
// text) and its strike-out bar run through it in the colour the fill would
// give it.
int32_t TClassicLineDrawer::AddToRun(const QString& text, int32_t x)
{
    const bool transparent = !Opaque();
    if (!FGlyphs.Takes(FDC, x, transparent, FBaseline))
        FlushRun();
    if (FGlyphs.Empty())
        FillGap(x);
    return FGlyphs.Add(FDC, text, x, transparent, FBaseline);
}

int32_t TClassicLineDrawer::DrawAlone(const QString& text, int32_t x, bool rightToLeft, bool overlaps)
{
    FlushRun();
    bool transparent = !Opaque();
    if (rightToLeft) {
        // Set from right to left: a character reaching into what is drawn
        // to its right keeps that visible.
        if (Screen() && !FBkMarked && (FAfterCombining || FRunLeft - x < OverlapUnits))
            transparent = true;
        FRunLeft = std::min(FRunLeft, x);
    } else {
        FillGap(x);
        if (overlaps) {
            DrawText(FCursor, QStringLiteral("  "), false);
            transparent = true;
        }
    }
    TTextRun drawn = DrawText(x, text, transparent);
    int32_t advance = 0;
    for (const int32_t a : drawn.Advances)
        advance += a;
    RedrawPrevious();
    if (Screen())
        FPrevious = TPrevious{true, std::move(drawn), FText};
    return advance;
}

// The run goes to the device; the character before it is set again over
// its background, and on screen its own last character is kept for the
// same after the next one.
void TClassicLineDrawer::FlushRun()
{
    if (FGlyphs.Empty())
        return;
    const TColorRef colour = FGlyphs.Colour();
    TTextRun last = FGlyphs.Emit(FDC);
    RedrawPrevious();
    if (Screen())
        FPrevious = TPrevious{true, std::move(last), colour};
}

TTextRun TClassicLineDrawer::DrawText(int32_t x, const QString& text, bool transparent)
{
    FDC.SetBkMode(transparent ? TDeviceContext::TBkMode::Transparent : TDeviceContext::TBkMode::Opaque);
    return FDC.TextOutRun(x, FBaseline, text);
}

// The character before the last one drawn again over the last one's
// background, so that its overhang is not cut off.
void TClassicLineDrawer::RedrawPrevious()
{
    if (!FPrevious.Valid)
        return;
    FPrevious.Valid = false;
    FDC.SetBkMode(TDeviceContext::TBkMode::Transparent);
    FDC.RedrawTransparent(FPrevious.Run, FPrevious.Colour);
}

// The gap between what is drawn and the next item: on screen filled with
// the window's colour, or set with spaces where a marked background or a
// strike-out must run through.
void TClassicLineDrawer::FillGap(int32_t x)
{
    FlushRun();
    const bool strikeOut = FSchrift.GetFontStyle(TSchrift::fsStrikeOut) == 1;
    if ((!Screen() && !strikeOut) || FCursor <= 0 || FCursor >= x)
        return;
    if (FBkMarked || strikeOut) {
        const int32_t space = std::max(FDC.TextExtent(QStringLiteral(" ")), 1);
        for (int32_t pen = FCursor - 1; pen < x; pen += space)
            DrawText(pen, QStringLiteral(" "), !Opaque());
    } else if ((FFlags & PrintFlags::Transparent) == 0) {
        FDC.FillRect(FCursor, FTop, x, FBottom, TBrush{false, FGlobals.Window});
    }
}

// An object paints itself when objects are drawn or the output is a
// device; the edit and made-up views show its frame as well.
void TClassicLineDrawer::DrawObject(const TPrintChar& e, bool rightToLeft)
{
    FlushRun();
    // The hidden item before the object stands at its tag's "{".
    TQRXObjRef ref;
    FFile.GetObjRef(FLastHidden + 1, ref);
    const int32_t x = Lu(e.X);
    FillGap(x);
    const bool painted = ref.O != nullptr && (FPrefs.DrawObjects || !Screen());
    if (painted)
        PaintObject(FDC, ref, x, FLineBaseline);
    if (Screen())
        DrawObjectFrame(ref, x);
    if (!rightToLeft)
        FCursor = std::max(FCursor, x + Lu(e.W));
}

// A graphic field draws itself in its box; the hidden item before it
// stands at its tag's "{".
void TClassicLineDrawer::DrawField(const TPrintChar& e, bool rightToLeft)
{
    FlushRun();
    const int32_t x = Lu(e.X);
    FillGap(x);
    PaintGraphicField(FDC, FFile, FLastHidden, x, FLineBaseline, FSchrift);
    if (!rightToLeft)
        FCursor = std::max(FCursor, x + Lu(e.W));
}

void TClassicLineDrawer::DrawObjectFrame(TQRXObjRef ref, int32_t x)
{
    const int32_t oneMm = TmmToFine(10);
    if (ref.SX <= 0)
        ref.SX = oneMm;
    if (ref.SY <= 0)
        ref.SY = oneMm;
    const TPen oldPen = FDC.SelectPen(TPen{TPenKind::Solid, 0,
                                           FSchrift.GetFontStyle(TSchrift::fsHidden) == 1 ? FPrefs.HiddenText
                                                                                          : FGlobals.WindowText});
    const TBrush oldBrush = FDC.SelectBrush(TBrush{true, 0});
    const int32_t zeile = Lu(FBox.Zeile);
    if (FModus == Ansicht::Edit && !FPrefs.DrawObjects && Lu(ref.SY) > zeile)
        FDC.Rectangle(x, FLineBaseline - zeile, x + zeile, FLineBaseline);
    else
        FDC.Rectangle(x, FLineBaseline + Lu(ref.DBaseLine) - Lu(ref.SY), x + Lu(ref.SX),
                      FLineBaseline + Lu(ref.DBaseLine));
    FDC.SelectBrush(oldBrush);
    FDC.SelectPen(oldPen);
}

void TClassicLineDrawer::DrawDropCapital(const TPrintChar& e, const TDropCapGlyph& drop)
{
    if (drop.Proz <= 0)
        return;
    FlushRun();
    TSchrift s = FAbsatz.A[0].DropCap.ToSchrift();
    s.NoUndefined(FSchrift);
    const TFontKey old = FDC.SelectFont(TDesignSchrift::GetDeviceSchrift(s, drop.Proz));
    const int32_t cursor = std::max(FCursor, Lu(e.X));
    FDC.SetBkMode(TDeviceContext::TBkMode::Transparent);
    const QString text = drop.C > 0xFFFF ? QString::fromUcs4(&drop.C, 1) : QString(QChar(char16_t(drop.C)));
    FDC.TextOut(cursor + Lu(drop.OffsX) - 1, FLineBaseline + Lu(drop.OffsY), text);
    FDC.SelectFont(old);
    FCursor = cursor + Lu(e.W);
}

// The run's extent is cleared on screen before its characters are set
// from right to left.
void TClassicLineDrawer::FillRunBackground(const TLinePositions& placed, size_t start)
{
    FlushRun();
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (size_t k = start + 1; k < placed.Elements.size() && placed.RightToLeft[k]; ++k) {
        const TPrintChar& e = placed.Elements[k];
        if (e.Ch < 32 && e.Ch != ElementCode::FixedSpace)
            continue;
        left = std::min(left, Lu(e.X));
        right = std::max(right, Lu(e.X + e.W));
    }
    FRunLeft = right == INT32_MIN ? FCursor : right + OverlapUnits;
    FRunRight = right == INT32_MIN ? FCursor : right;
    if (!Screen() || (FFlags & PrintFlags::Transparent) != 0)
        return;
    if (left < right && right - left <= MaxRunFill)
        FDC.FillRect(left, FTop, right, FBottom, TBrush{false, FBk});
}

int32_t TClassicLineDrawer::UnderlineSize() const
{
    return Lu(FBox.Zeile != 0 ? FBox.Zeile : FBox.Height);
}

// A font change continues the underline run when nothing it draws changes.
void TClassicLineDrawer::CheckUnderlineRun()
{
    const int32_t kind = FSchrift.Underline == FormatAlgebra::NotSetInt ? -1 : FSchrift.Underline;
    const int32_t offset = DeciPtToLu(std::clamp(SetOr0(FSchrift.UnderlineOffset), -1000, 1000));
    const bool caps = FModus == Ansicht::Edit && FPrefs.UnderlineCapitals &&
                      FSchrift.GetFontStyle(TSchrift::fsCaps) == 1;
    const bool spacing = (FModus == Ansicht::Edit || FModus == Ansicht::MadeUp) && FPrefs.UnderlineSpacing &&
                         SetOr0(FSchrift.Wide) != 0;
    const TColorRef colour = FText;
    if (FRun.Open && FRun.Kind == kind && FRun.Offset == offset && FRun.Colour == colour && FRun.Caps == caps &&
        FRun.Spacing == spacing)
        return;
    CloseUnderlineRun();
    if (kind >= 0 || caps || spacing)
        FRun = TUnderlineRun{true, kind, offset, colour, caps, spacing, 0, 0};
}

void TClassicLineDrawer::CloseUnderlineRun()
{
    if (!FRun.Open)
        return;
    FlushRun();
    const TUnderlineRun run = FRun;
    FRun.Open = false;
    if (run.X2 <= run.X1)
        return;
    const int32_t size = UnderlineSize();
    if (run.Kind >= 0)
        DrawUnderline(FDC, run.X1, run.X2, FLineBaseline, run.Offset, size, run.Kind, run.Colour);
    if (run.Caps)
        DrawCapsMark(FDC, run.X1, run.X2, FLineBaseline, size);
    if (run.Spacing)
        DrawSpacingMark(FDC, run.X1, run.X2, FLineBaseline, size);
}

void TClassicLineDrawer::DrawTabFills(const TLaidOutLine& laid)
{
    for (const TTabEntry& tab : laid.Tabs) {
        if (tab.Fill == 1 || tab.Fill == 0)
            continue;
        const TSchrift s = CharacterFormatAt(FFile, FFormat, FAbsatz, FParaSchrift, 0, tab.FontPos);
        DrawTabFill(FDC, s, Lu(FBox.AreaLeft + tab.L), Lu(FBox.AreaLeft + tab.R), FLineBaseline, tab.Fill, FModus);
    }
}

void TClassicLineDrawer::DrawBarTabs()
{
    for (const TTab& tab : FAbsatz.A[0].Tabs)
        if (tab.T == 'V')
            DrawVLine(FDC, Lu(FBox.AreaLeft + FineOfTmm(tab.X)), FTop, FBottom);
}

void TClassicLineDrawer::DrawMarks(const TLineEvents& events)
{
    if (!Screen() || (FFlags & PrintFlags::NoMarginTexts) != 0)
        return;
    const int32_t x1 = Lu(FBox.AreaLeft + FineOfTmm(FAbsatz.A[0].Left));
    const int32_t x2 = Lu(FBox.AreaLeft + FineOfTmm(FAbsatz.A[0].Right));
    DrawBreakMarks(FDC, events.Section, FAbsatz.A[0], events.EndsParagraph, x1, x2, FBottom);
    if (FModus == Ansicht::MadeUp)
        DrawMadeUpPageMark(FDC, FFile, events.StartPos, x1, x2, FTop);
}
