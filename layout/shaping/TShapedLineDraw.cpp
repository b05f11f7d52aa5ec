// Drawing a shaped line: vertical place, alignment, backgrounds, the runs'
// text and area boxes, underline groups, tab leaders, bar tabs and the
// screen's break marks. Logical units (1/100 mm) throughout.
#include "layout/shaping/TShapedLine.h"

#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"
#include "layout/LineMarks.h"
#include "layout/PrintLine.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/TLayoutPreferences.h"
#include "layout/shaping/TRun.h"
#include "layout/shaping/TRunText.h"
#include "layout/fonts/TextColors.h"
#include "layout/fonts/Underline.h"
#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TGlobalDrawObjects.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <cstdlib>

using ClassicLineSupport::SetOr0;
using ClassicLineSupport::TmmField;

namespace {

// What makes consecutive runs one underline group.
struct TUnderlineKey {
    // Below zero stands for no underline. 0 already counts as a kind that is drawn, so the default
    // has to stay negative.
    int32_t Kind = -1;
    int32_t Color = 0;
    int32_t Offset = 0;
    bool Caps = false;
    bool Spacing = false;
    // Compares every field, so a change of colour or offset alone ends a group.
    bool operator==(const TUnderlineKey&) const = default;
    bool Drawn() const { return Kind >= 0 || Caps || Spacing; }
};

// Reduces a run to what matters for its underline. Capitals are marked in the edit view only,
// spacing in the made-up view as well, and each only if its preference is on.
TUnderlineKey UnderlineOf(const TRun& run, int32_t modus, const TLayoutPreferences& prefs)
{
    const TSchrift& s = run.Schrift;
    TUnderlineKey key;
    key.Kind = s.Underline == FormatAlgebra::NotSetInt ? -1 : s.Underline;
    key.Color = s.Color;
    // Held within 1000 tenths of a point either way, so 1500 becomes 1000; DrawUnderlines converts
    // it to logical units.
    key.Offset = std::clamp(SetOr0(s.UnderlineOffset), -1000, 1000);
    key.Caps = prefs.UnderlineCapitals && modus == Ansicht::Edit && s.GetFontStyle(TSchrift::fsCaps) == 1;
    key.Spacing = prefs.UnderlineSpacing && (modus == Ansicht::Edit || modus == Ansicht::MadeUp) &&
                  SetOr0(s.Wide) != 0;
    return key;
}

}  // namespace

// Paints from back to front: backgrounds, area boxes, underlines, ink, then leaders, bar tabs and
// marks. AlignLine has to run before any of them, because it places the runs anew and sets FRightX
// and the extents that the later steps read.
void TShapedLine::DrawLine()
{
    const int32_t topFine = FTS.YZeile;
    // Summed in fine units and converted afterwards, so that the roundings of the parts don't add
    // up in the baseline.
    const int32_t baselineFine = topFine + FSpaceBefore + FAscentPart;
    const int32_t top = FineToLu(topFine);
    const int32_t baseline = FineToLu(baselineFine);
    const int32_t bottom = FineToLu(baselineFine + FDescentPart);
    LS.YOben = top;
    AlignLine();
    // The machines draw a word at a time; joined, a line's words reach the
    // device as a few runs instead of one or two per word.
    const TDeviceContext::TGlyphJoin join(FDC);
    const int32_t saved = FDC.SaveDC();
    DrawBackgrounds(top, baseline, bottom);
    FDC.SetTextColor(0);
    FDC.SetBkColor(0xFFFFFF);
    FDC.SetTextCharacterExtra(0);
    // Must be set before anything is drawn from the runs: DrawUnderlines takes its baseline from
    // the first run's YPos, and the tab leaders take theirs from the tab's.
    for (const auto& run : FRuns)
        run->YPos = baseline;
    // Transparent, the first pass puts down the very ink of the second: it
    // is kept and drawn again over the area boxes, not worked out twice.
    std::optional<std::vector<TTextRun>> firstInk;
    if (!Printing()) {
        // The first pass paints the text's background, the second its ink
        // over the area boxes.
        const bool transparent = (FFlags & PrintFlags::Transparent) != 0;
        FDC.SetBkMode(transparent ? TDeviceContext::TBkMode::Transparent : TDeviceContext::TBkMode::Opaque);
        if (transparent)
            FDC.BeginCapture();
        for (const auto& run : FRuns)
            run->RunText().Print(top);
        if (transparent)
            firstInk = FDC.EndCapture();
    }
    // The opaque mode of the first pass must end here, or the second pass would paint text
    // background over the area boxes.
    FDC.SetBkMode(TDeviceContext::TBkMode::Transparent);
    for (const auto& run : FRuns)
        run->RunText().DrawBackground();
    DrawUnderlines();
    // Tests whether a pass was captured, not whether it holds any ink. Printing and opaque drawing
    // leave the optional empty and print the runs here.
    if (firstInk) {
        FDC.DrawAgain(*firstInk);
    } else {
        for (const auto& run : FRuns)
            run->RunText().Print(top);
    }
    DrawTabLeaders();
    DrawBarTabs(top, bottom);
    DrawMarks(top, bottom);
    FDC.RestoreDC(saved);
}

// Does nothing outside the edit and made-up views. The window colour and the paragraph area depend
// on separate flags, so a transparent line can still get its grey area.
void TShapedLine::DrawBackgrounds(int32_t top, int32_t baseline, int32_t bottom)
{
    if (FModus != Ansicht::Edit && FModus != Ansicht::MadeUp)
        return;
    if ((FFlags & PrintFlags::Transparent) == 0) {
        const TBrush brush{false, FFile.BrushWindow()};
        const int32_t left = FineToLu(FLineLeft);
        FDC.FillRect(left, top, FineToLu(FRightX), bottom, brush);
        // Without runs, VerticalExtents leaves FMinAscent and FMinDescent at INT_MAX, which would
        // make these rectangles meaningless. The two strips reach to the column's right edge,
        // above the smallest ascent and below the smallest descent.
        if (!FRuns.empty()) {
            FDC.FillRect(left, top, FineToLu(FColRight), baseline - FineToLu(FMinAscent), brush);
            FDC.FillRect(left, baseline + FineToLu(FMinDescent), FineToLu(FColRight), bottom, brush);
        }
    }
    if ((FFlags & PrintFlags::ParagraphAreas) != 0) {
        const TAbsatzTeil& p = *LS.AbsTl;
        // The indent comes off only when AbsatzVorher is set: with Right 100, Left 10 and Einzug 5
        // the width is 85, otherwise 90.
        const int32_t width = TmmField(p.Right) - TmmField(p.Left) - (LS.AbsatzVorher ? TmmField(p.Einzug) : 0);
        const int32_t left = FineToLu(FLineLeft);
        FDC.FillRect(left, top, left + TmmToLu(width), bottom,
                     TAppContext::Current().Global<TGlobalDrawObjects>().Light3D);
    }
}

// Consecutive runs with the same underline make one line, so that patterns
// run on across format changes and justification gaps.
void TShapedLine::DrawUnderlines()
{
    const TLayoutPreferences& prefs = TAppContext::Current().Global<TLayoutPreferences>();
    const int32_t zeile = DeciPtToLu(std::abs(Zeile()));
    // The size handed to the underline routines is the line spacing without its sign, or the
    // line's own ascent plus descent where the spacing is 0.
    const int32_t size = zeile != 0 ? zeile : FineToLu(FAscentPart + FDescentPart);
    const int32_t baseline = FRuns.empty() ? 0 : FRuns.front()->YPos;
    bool open = false;
    TUnderlineKey group;
    TColorRef colour = 0;
    int32_t x1 = 0, x2 = 0;
    // Draws the group collected so far, with up to three marks over the same span. A group that
    // isn't open or has no width draws nothing, so it may be called at every change of key.
    const auto close = [&] {
        if (!open || x2 <= x1)
            return;
        if (group.Kind >= 0)
            DrawUnderline(FDC, x1, x2, baseline, DeciPtToLu(group.Offset), size, group.Kind, colour);
        if (group.Caps)
            DrawCapsMark(FDC, x1, x2, baseline, size);
        if (group.Spacing)
            DrawSpacingMark(FDC, x1, x2, baseline, size);
    };
    // Goes by visual place and stays within the counted places, so white space that CountedPlaces
    // left out gets no underline.
    for (int32_t p = FFirstPlace; p <= FLastPlace && p < int32_t(FVisual.size()); ++p) {
        const TRun& run = At(p);
        const TUnderlineKey key = UnderlineOf(run, FModus, prefs);
        if (open && key == group) {
            x2 = run.RightMrg;
            continue;
        }
        close();
        // A key with nothing to draw still becomes the current group but stays closed. With A and
        // B underlined alike and C plain, A opens the group, B moves x2 to its own right margin,
        // and C draws the line and opens nothing.
        open = key.Drawn();
        group = key;
        colour = ScreenTextColor(run.Schrift, FModus);
        x1 = run.Left;
        x2 = run.RightMrg;
    }
    // The last group has no following run to end it.
    close();
}

// Leaders of consecutive tabs in compatible formats are drawn as one.
void TShapedLine::DrawTabLeaders()
{
    const int32_t n = int32_t(FVisual.size());
    const bool rtl = ParaRTL();
    // The tabs at places lo .. hi; the first in reading order gives the format.
    const auto leader = [&](int32_t lo, int32_t hi) {
        const TRun& tab = At(rtl ? hi : lo);
        const char16_t fill = tab.FTab.Fill;
        // No leader for 0, nor for 1, which CatchTab uses to justify the text before the stop.
        if (fill == 0 || fill == 1)
            return;
        int32_t x1, x2;
        if (!rtl) {
            // The leader runs up to the next run's left edge, or to FRightX when the tab is last;
            // a right stop beyond the line's end has already widened that.
            x1 = tab.Left;
            x2 = hi + 1 < n ? At(hi + 1).Left : FineToLu(FRightX);
        } else {
            x1 = lo > 0 ? At(lo - 1).RightMrg : FineToLu(FLeftX);
            x2 = tab.RightMrg;
        }
        DrawTabFill(FDC, tab.Schrift, x1, x2, tab.YPos, fill, FModus);
    };
    const int32_t from = FFirstPlace, to = std::min(FLastPlace, n - 1);
    // Compares with the first tab of the group, not with the direct neighbour, because that tab's
    // format draws the whole leader.
    const auto sameLeader = [&](int32_t a, int32_t b) {
        const TRun& ra = At(a);
        const TRun& rb = At(b);
        return rb.RunText().IsTab() && rb.FTab.Fill == ra.FTab.Fill && rb.Schrift.IsCompatible(&ra.Schrift, false);
    };
    if (!rtl) {
        for (int32_t p = from; p <= to; ++p) {
            if (!At(p).RunText().IsTab())
                continue;
            int32_t q = p;
            while (q + 1 <= to && sameLeader(p, q + 1))
                ++q;
            leader(p, q);
            // Skips the tabs just joined, so that none is drawn twice.
            p = q;
        }
    } else {
        // Walks down from the right, so that p is the group's first tab in reading order.
        for (int32_t p = to; p >= from; --p) {
            if (!At(p).RunText().IsTab())
                continue;
            int32_t q = p;
            while (q - 1 >= from && sameLeader(p, q - 1))
                --q;
            leader(q, p);
            p = q;
        }
    }
}

void TShapedLine::DrawBarTabs(int32_t top, int32_t bottom)
{
    const TAbsatzTeil& p = *LS.AbsTl;
    for (const TTab& tab : p.Tabs)
        if (tab.T == 'V')
            DrawVLine(FDC, TmmToLu(TmmField(tab.X) - TmmField(p.Left)) + FineToLu(FLineStart), top, bottom);
}

void TShapedLine::DrawMarks(int32_t top, int32_t bottom)
{
    // The marks are for the screen only.
    if ((FFlags & PrintFlags::NoMarginTexts) != 0 || Printing())
        return;
    const bool section = FRuns.back()->RunText().ChangingParameters().Abschnitt;
    if (FModus == Ansicht::MadeUp) {
        DrawMadeUpPageMark(FDC, FFile, FStartPos, FineToLu(FColLeft), FineToLu(FColRight), top);
        if (FTS.Absatz)
            DrawBreakMarks(FDC, section, *LS.AbsTl, true, FineToLu(FColLeft), FineToLu(FColRight), bottom);
    } else if (FModus == Ansicht::Edit && FTS.Absatz) {
        // The edit view has no page mark, and its break mark starts at the line's start instead of
        // the column's left edge.
        DrawBreakMarks(FDC, section, *LS.AbsTl, true, FineToLu(FLineStart), FineToLu(FColRight), bottom);
    }
}
