// Aligning a shaped line and spreading its rest over extensible spaces,
// kashida points, inter-word spaces or letter spacing.
#include "layout/shaping/TShapedLine.h"

#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "layout/PrintLine.h"
#include "layout/classic/TClassicLineSupport.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/shaping/TRun.h"
#include "layout/shaping/TRunText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t TabDrawShift = 150;  // logical units: 1.5 mm

int32_t Round(double x)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(x));
}

// Adds amounts rounded to whole fine units, carrying each rounding
// remainder into the next, so that the amounts add up exactly.
class TRunningShift {
public:
    // Adding 0.4 three times gives steps of 0, 1 and 0 with carries of 0.4, -0.2 and 0.2, so the
    // total is 1 for an exact 1.2.
    void Add(double amount)
    {
        const double exact = amount + FCarry;
        const int64_t whole = int64_t(std::nearbyint(exact));
        FCarry = exact - double(whole);
        FS += whole;
    }
    int32_t Value() const { return int32_t(FS); }

private:
    int64_t FS = 0;
    double FCarry = 0;
};

}  // namespace

// Inner and outer alignments follow the page side.
char TShapedLine::EffectiveAlign() const
{
    // A negative FX marks the mirrored side. J and P turn into B and S, which AlignLine justifies
    // and whose paragraph end it sets left or right.
    const bool mirrored = FX < 0;
    switch (LS.AbsTl->Align) {
    case 'I': return mirrored ? 'R' : 'L';
    case 'O': return mirrored ? 'L' : 'R';
    case 'J': return mirrored ? 'S' : 'B';
    case 'P': return mirrored ? 'B' : 'S';
    default: return LS.AbsTl->Align;
    }
}

// Justify writes shares only for the places it spreads over, and may return without writing any.
// Values from an earlier alignment would otherwise be counted in SetMargins.
void TShapedLine::ClearJustification()
{
    for (const auto& run : FRuns) {
        run->DoArabJust = false;
        run->SpaceExtSpaces = run->SpaceJust = run->SpaceArabJust = run->SpaceChars = 0;
    }
}

void TShapedLine::AlignLine()
{
    // Computes every Left afresh, so aligning the same line again doesn't add to earlier shifts.
    LayoutRuns();
    ClearJustification();
    const bool rtl = ParaRTL();
    char align = EffectiveAlign();
    if (align == 'A' || align == 'B' || align == 'D' || align == 'S') {
        // 'A' stretches the paragraph's last line too; B, D and S set it left, centred or right.
        // Only a positive rest is spread, and align becomes 0 so that no shift follows.
        if (!FTS.Absatz || align == 'A') {
            if (FRest > 0)
                Justify(FJustFirst, FJustLast, -1, FRest);
            align = 0;
        } else {
            align = align == 'B' ? 'L' : align == 'D' ? 'C' : 'R';
        }
    }
    // Layout starts at the left edge, or at the right edge in a right-to-left paragraph, so only
    // the other alignments need a shift. A rest of 600 centres with 300, or with -300 from right
    // to left.
    int32_t shift = 0;
    if (align == 'L' && rtl)
        shift = -FRest;
    else if (align == 'R' && !rtl)
        shift = FRest;
    else if (align == 'C')
        shift = rtl ? -(FRest / 2) : FRest / 2;
    if (shift != 0)
        for (const auto& run : FRuns)
            run->Left += FineToLu(shift);
    // The bound is the tab itself: it moves along with the spread text, while the runs beyond it
    // keep their places at the stop.
    for (const TTabRegion& region : FTabRegions)
        Justify(region.First, region.Last, rtl ? region.First - 1 : region.Last + 1, region.Width);
    // Has to come last, as it reads the final positions and shares and then moves some tabs once
    // more.
    SetMargins();
}

// Spreads V fine units over the places first to last, then shifts the places after them in reading
// order up to and including bound; a negative bound means to the line's end.
void TShapedLine::Justify(int32_t first, int32_t last, int32_t bound, int32_t V)
{
    const int32_t n = int32_t(FVisual.size());
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last)
        return;
    int32_t nExt = 0, nArab = 0, nJust = 0, nChars = 0;
    for (int32_t p = first; p <= last; ++p) {
        TRun& run = At(p);
        if (run.RunText().IsExtSpace())
            ++nExt;
        const int32_t arab = run.RunText().nArabJust();
        run.DoArabJust = arab > 0;
        nArab += arab;
        nJust += run.RunText().nJust();
        nChars += run.RunText().nChars();
    }
    const double kr = std::clamp<int32_t>(ClassicLineSupport::SetOr0(LS.AbsTl->KashidaRatio), 0, 100);
    double extShare = 0, kashidaShare = 0, spaceShare = 0, letter = 0;
    for (;;) {
        if (nExt == 0 && nArab == 0 && nJust == 0) {
            // Without other opportunities the gaps between letters take it all: 900 over 10
            // characters gives 100 each, and a single character gets nothing.
            letter = nChars < 2 ? 0 : double(V) / (nChars - 1);
            break;
        }
        // Weighs the opportunities so that the shares add up to V. With ratio 40, two kashida
        // points, three spaces, one extensible space and V 1800, x is 1.8 and the shares are 200,
        // 300 and 500: 400 + 900 + 500.
        const double x = ((nArab * kr + (100 - kr) * nJust) * 50 / 100 + nExt * 50) / 100;
        extShare = nExt > 0 && x != 0 ? V / x * 50 / 100 : 0;
        kashidaShare = x != 0 ? V / x * kr * 50 / 10000 : 0;
        spaceShare = nJust != 0 && x != 0 ? V / x * (100 - kr) * 50 / 10000 : 0;
        // A font that cannot stretch by this much (or has no kashida at
        // all) gives its points up to the other opportunities. The run's
        // whole count goes, so that the shares still add up to V.
        bool dropped = false;
        // Gives up one run per pass, from the last place backwards, then works the shares out
        // again, because fewer points raise the share of those left. Each pass clears one
        // DoArabJust, so the loop ends.
        for (int32_t p = last; p >= first && !dropped; --p) {
            TRun& run = At(p);
            if (!run.DoArabJust)
                continue;
            const int32_t minWidth = run.Machine().GetMinKashidaWidth();
            if (minWidth < 0 || LuToFine(minWidth) >= kashidaShare) {
                run.DoArabJust = false;
                nArab -= run.RunText().nArabJust();
                dropped = true;
            }
        }
        if (!dropped)
            break;
    }
    if (nExt == 0 && nArab == 0 && nJust == 0 && letter <= 0)
        return;
    TRunningShift S;
    const auto keep = [&](TRun& run) {
        run.SpaceExtSpaces = extShare;
        // A run whose kashida points were given up keeps no kashida share,
        // or its margins would count room it never takes.
        run.SpaceArabJust = run.DoArabJust ? kashidaShare : 0;
        run.SpaceJust = spaceShare;
        run.SpaceChars = letter;
    };
    if (!ParaRTL()) {
        for (int32_t p = first; p <= last; ++p) {
            TRun& run = At(p);
            // A run moves by what was added before it; its own amounts push only the runs after
            // it.
            run.Left += FineToLu(S.Value());
            if (run.RunText().IsExtSpace())
                S.Add(extShare);
            S.Add(run.RunText().nJust() * spaceShare);
            if (run.DoArabJust)
                S.Add(run.RunText().nArabJust() * kashidaShare);
            S.Add(run.RunText().nChars() * letter);
            keep(run);
        }
        const int32_t end = bound < 0 ? n - 1 : std::min(bound, n - 1);
        for (int32_t p = last + 1; p <= end; ++p)
            At(p).Left += FineToLu(S.Value());
    } else {
        // From right to left, Left is the far edge, so stretch inside the run must be added before
        // it moves: five characters with 20 each add 80 first. The final 20 and the space shares
        // move only the runs further left, matching the internal and external parts in SetMargins.
        for (int32_t p = last; p >= first; --p) {
            TRun& run = At(p);
            const int32_t chars = run.RunText().nChars();
            if (run.DoArabJust)
                S.Add(run.RunText().nArabJust() * kashidaShare);
            if (chars > 0)
                S.Add((chars - 1) * letter);
            run.Left -= FineToLu(S.Value());
            if (chars > 0)
                S.Add(letter);
            if (run.RunText().IsExtSpace())
                S.Add(extShare);
            S.Add(run.RunText().nJust() * spaceShare);
            keep(run);
        }
        const int32_t end = bound < 0 ? 0 : std::max(bound, 0);
        for (int32_t p = first - 1; p >= end; --p)
            At(p).Left -= FineToLu(S.Value());
    }
}

// The margins that backgrounds, underlines and caret entries use; tabs and
// extensible spaces take the room justification gave them.
void TShapedLine::SetMargins()
{
    const int32_t n = int32_t(FVisual.size());
    const bool rtl = ParaRTL();
    for (int32_t p = 0; p < n; ++p) {
        TRun& run = At(p);
        const int32_t w = FineToLu(run.GetBreite(FVisual[size_t(p)] == FLastIndex));
        // Shares are in fine units, 100 to a logical unit.
        const double external = run.ExternalJustification() / 100;
        const double internal = run.InternalJustification() / 100;
        if (rtl) {
            run.LeftMrg = run.Left - Round(external);
            run.RightMrg = run.Left + w + Round(internal);
        } else {
            run.LeftMrg = run.Left;
            run.RightMrg = run.Left + w + Round(internal + external);
        }
    }
    // Places run upward because a right-to-left tab reads its left neighbour's RightMrg, which an
    // extensible space there changes in this same loop.
    for (int32_t p = 0; p < n; ++p) {
        TRun& run = At(p);
        if (run.RunText().IsTab()) {
            if (!rtl && run.FTab.Fill == 1) {
                run.Left -= TabDrawShift;
                if (p + 1 < n)
                    run.RightMrg = At(p + 1).Left - 1;
            } else if (rtl && run.FTab.Fill != 1) {
                run.Left -= TabDrawShift;
                run.LeftMrg = p > 0 ? At(p - 1).RightMrg + 1 : run.Left;
            }
        } else if (run.RunText().IsExtSpace()) {
            // A share of 500 makes the space 5 logical units wide. From right to left it grows
            // leftwards, so its right margin ends at the old Left.
            const int32_t w = Round(run.SpaceExtSpaces / 100);
            if (rtl)
                run.Left -= w;
            run.RightMrg = run.Left + w;
        }
    }
}
