// Placing the runs of a shaped line: direction levels with the neutral
// rules, visual order, the places that count, x positions with tab stops,
// the rest and the vertical extents.
#include "layout/shaping/TShapedLine.h"

#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "layout/PrintLine.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/TLayoutPreferences.h"
#include "layout/shaping/TRun.h"
#include "layout/shaping/TRunText.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <climits>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

namespace {

constexpr int32_t ScreenTabWidth = 15000;  // 1.5 mm: every tab of the edit view

bool IsNeutralCharacter(char32_t c)
{
    if (u_charType(UChar32(c)) == U_PARAGRAPH_SEPARATOR)
        return true;
    switch (u_charDirection(UChar32(c))) {
    case U_EUROPEAN_NUMBER:
    case U_EUROPEAN_NUMBER_SEPARATOR:
    case U_EUROPEAN_NUMBER_TERMINATOR:
    case U_ARABIC_NUMBER:
    case U_COMMON_NUMBER_SEPARATOR:
    case U_SEGMENT_SEPARATOR:
    case U_WHITE_SPACE_NEUTRAL:
    case U_OTHER_NEUTRAL: return true;
    default: return false;
    }
}

bool CatchesTab(const TTab& tab)
{
    return tab.T == 'L' || tab.T == 'C' || tab.T == 'R';
}

int32_t DefaultTabDistance()
{
    return TmmToFine(TAppContext::Current().Global<TLayoutPreferences>().EffectiveTabStops());
}

}  // namespace

void TShapedLine::LayoutRuns()
{
    const int32_t n = int32_t(FRuns.size());
    FLastIndex = n - 1;
    while (FLastIndex > 0 && IsWhite(FLastIndex))
        --FLastIndex;
    FLastIndex = std::max(FLastIndex, 0);
    SetLevels();
    const auto* doc = dynamic_cast<const TDateiFormat*>(&FFormat);
    if (doc != nullptr && doc->Compatibility.GetRedirecting0901())
        NeutralRuns0901();
    else
        NeutralRuns();
    Boundaries();
    VisualOrder();
    CountedPlaces();
    Edges();
    FPending = TPendingTab();
    if (ParaRTL())
        PlaceRightToLeft();
    else
        PlaceLeftToRight();
    VerticalExtents();
}

bool& TShapedLine::SimplePlacing()
{
    static bool on = true;
    return on;
}

// Runs before the last are closed and keep their text, so each is asked
// once; the last grows and is asked each time. No machine is turned while
// the line stays simple, so a run's direction is its own.
bool TShapedLine::SimpleRunsSoFar()
{
    if (ParaRTL() || FRuns.empty())
        return false;
    const int32_t n = int32_t(FRuns.size());
    for (int32_t k = FSimpleChecked; k < n; ++k) {
        const TRun& run = *FRuns[size_t(k)];
        if (run.RTL() || run.RunText().IsTab() || run.Drop() || run.IsDropCap())
            return false;
    }
    FSimpleChecked = n - 1;
    return true;
}

// With every level 0 the visual order is the logical one, nothing is
// flipped, the first place is the first run and the last place the last
// run that is not white: the rest is what the widths up to there leave.
void TShapedLine::SimpleRest()
{
    const int32_t n = int32_t(FRuns.size());
    int32_t last = n - 1;
    while (last > 0 && IsWhite(last))
        --last;
    TRunText& first = FRuns.front()->RunText();
    TRunText& lastText = FRuns[size_t(last)]->RunText();
    const int32_t left = FLineLeft + (first.IsWhiteSpace() ? 0 : first.abcAKorrektur());
    const int32_t right = FLineLeft + FLineWidth + (lastText.IsWhiteSpace() ? 0 : lastText.abcCKorrektur());
    // Runs before the last one are closed while the line is read: their
    // widths are summed once, not again after every step.
    while (int32_t(FSimplePrefix.size()) <= last) {
        const size_t l = FSimplePrefix.size() - 1;
        FSimplePrefix.push_back(FSimplePrefix.back() + FRuns[l]->GetBreite(false));
    }
    const int64_t x = left + FSimplePrefix[size_t(last)] + FRuns[size_t(last)]->GetBreite(true);
    FRest = int32_t(right - x);
}

// Levels -----------------------------------------------------------------------

void TShapedLine::SetLevels()
{
    const size_t n = FRuns.size();
    FLevels.assign(n, 0);
    FRunRTL.assign(n, false);
    for (size_t k = 0; k < n; ++k) {
        TRun& run = *FRuns[k];
        run.Machine().SetInvertDirection(false);
        FRunRTL[k] = run.RTL();
        FLevels[k] = FRunRTL[k] ? 1 : ParaRTL() ? 2 : 0;
    }
}

void TShapedLine::Flip(int32_t k)
{
    FLevels[size_t(k)] = !FRunRTL[size_t(k)] ? 1 : ParaRTL() ? 2 : 0;
    FRuns[size_t(k)]->Machine().SetInvertDirection(true);
}

bool TShapedLine::IsWhite(int32_t k) const
{
    return FRuns[size_t(k)]->RunText().IsWhiteSpace();
}

bool TShapedLine::FormatDirectionIsParagraphs(int32_t k) const
{
    return FRuns[size_t(k)]->Schrift.SchriftIsRTL() == ParaRTL();
}

// Numbers, separators, white space and other neutrals only (an empty text
// too).
bool TShapedLine::IsNeutral(int32_t k) const
{
    const QString& s = FRuns[size_t(k)]->RunText().Text().S();
    for (const char32_t c : s.toUcs4())
        if (!IsNeutralCharacter(c))
            return false;
    return true;
}

// The redirecting of version 9.01: a neutral run in the paragraph's format
// direction that stands apart from its neighbours takes their direction.
void TShapedLine::NeutralRuns0901()
{
    const int32_t n = int32_t(FRuns.size());
    const bool para = ParaRTL();
    for (int32_t k = 1; k < n; ++k) {
        const bool leftDiffers = IsRTLAt(k) != IsRTLAt(k - 1);
        const bool rightDiffers = k == n - 1 || IsRTLAt(k) != IsRTLAt(k + 1);
        const bool qualifies = (leftDiffers && rightDiffers && k <= FLastIndex) ||
                               (IsRTLAt(k) != para && (leftDiffers || rightDiffers));
        if (qualifies && FormatDirectionIsParagraphs(k) && IsNeutral(k))
            Flip(k);
    }
    for (int32_t k = n - 1; k >= 0 && IsWhite(k); --k) {
        if (IsRTLAt(k) != para) {
            Flip(k);
        } else if (k > 0 && IsRTLAt(k) != IsRTLAt(k - 1)) {
            FLevels[size_t(k)] = 0;
            FRuns[size_t(k)]->Machine().SetInvertDirection(false);
        }
    }
}

void TShapedLine::NeutralRuns()
{
    const int32_t n = int32_t(FRuns.size());
    const bool para = ParaRTL();
    if (n >= 3) {
        FCandidate.assign(size_t(n), false);
        FSeparated.assign(size_t(n), -1);
        for (int32_t k = 1; k < n; ++k)
            FCandidate[size_t(k)] = (IsRTLAt(k) != IsRTLAt(k - 1) || FCandidate[size_t(k) - 1]) && IsNeutral(k);
        for (int32_t l = 1; l < n; ++l) {
            if (!FCandidate[size_t(l)] || IsRTLAt(l) == IsRTLAt(l - 1) || !IsSeparatedNeutral(l))
                continue;
            if (FormatDirectionIsParagraphs(l))
                continue;
            if (FormatDirectionIsParagraphs(l - 1) && !IsWhite(l))
                continue;
            Flip(l);
        }
    }
    for (int32_t k = n - 1; k >= 0 && IsWhite(k) && IsRTLAt(k) != para; --k)
        Flip(k);
}

// Whether the neutral run d (and the candidates after it) stands between
// runs of other directions; memoised for the call.
bool TShapedLine::IsSeparatedNeutral(int32_t d)
{
    int8_t& memo = FSeparated[size_t(d)];
    if (memo >= 0)
        return memo == 1;
    const int32_t n = int32_t(FRuns.size());
    const auto followedApart = [&] {
        return (FCandidate[size_t(d)] && IsSeparatedNeutral(d + 1)) || IsRTLAt(d) != IsRTLAt(d + 1);
    };
    bool result;
    if ((d == n - 1 || followedApart()) && d <= FLastIndex)
        result = true;
    else if (IsRTLAt(d) == ParaRTL())
        result = false;
    else if (IsRTLAt(d) == IsRTLAt(d - 1))
        result = d != n - 1 && followedApart();
    else
        result = true;
    memo = result ? 1 : 0;
    return result;
}

void TShapedLine::Boundaries()
{
    const bool para = ParaRTL();
    for (size_t k = 1; k < FRuns.size(); ++k)
        if (IsRTLAt(int32_t(k) - 1) != para && IsRTLAt(int32_t(k)) != para) {
            FRuns[k - 1]->Machine().InvertPostBoundDir();
            FRuns[k]->Machine().InvertPreBoundDir();
        }
}

void TShapedLine::VisualOrder()
{
    const int32_t n = int32_t(FRuns.size());
    FVisual.assign(size_t(n), 0);
    if (n == 0)
        return;
    ubidi_reorderVisual(FLevels.data(), n, FVisual.data());
}

// Places ---------------------------------------------------------------------

// Trailing white space takes no room, except directly after a tab; white
// space at the line's start that leads into embedded text counts.
void TShapedLine::CountedPlaces()
{
    const int32_t n = int32_t(FRuns.size());
    const auto white = [&](int32_t place) { return At(place).RunText().IsWhiteSpace(); };
    const auto tab = [&](int32_t place) { return At(place).RunText().IsTab(); };
    FFirstPlace = 0;
    FLastPlace = n - 1;
    if (!ParaRTL()) {
        while (FLastPlace > 0 && white(FLastPlace) && !tab(FLastPlace - 1))
            --FLastPlace;
        int32_t j = FFirstPlace;
        while (j < FLastPlace && white(j))
            ++j;
        if (IsRTLAt(FVisual[size_t(j)]))
            FFirstPlace = j;
    } else {
        while (FFirstPlace < n - 1 && white(FFirstPlace) && !tab(FFirstPlace + 1))
            ++FFirstPlace;
        int32_t j = FLastPlace;
        while (j > FFirstPlace && white(j))
            --j;
        if (!IsRTLAt(FVisual[size_t(j)]))
            FLastPlace = j;
    }
    FJustFirst = FFirstPlace;
    FJustLast = FLastPlace;
}

// A blank has no ink, so its bearing would be its whole advance: a space
// that counts (after a tab) would cancel itself. Blanks keep their edges.
void TShapedLine::Edges()
{
    TRunText& first = At(FFirstPlace).RunText();
    TRunText& last = At(FLastPlace).RunText();
    FLeftX = FLineLeft + (first.IsWhiteSpace() ? 0 : first.abcAKorrektur());
    FRightX = FLineLeft + FLineWidth + (last.IsWhiteSpace() ? 0 : last.abcCKorrektur());
    FRest = FRightX - FLeftX;
    FTabRegions.clear();
}

// Placement --------------------------------------------------------------------

void TShapedLine::PlaceRightToLeft()
{
    const int32_t n = int32_t(FRuns.size());
    int32_t x = FRightX;
    FLeftLimit = FLeftX;
    int32_t regionStart = n - 1;
    for (int32_t i = n - 1; i >= 0; --i) {
        TRun& run = At(i);
        const int32_t w = run.GetBreite(FVisual[size_t(i)] == FLastIndex);
        run.Left = FineToLu(x - w);
        const bool tab = run.RunText().IsTab();
        if (tab && FModus != Ansicht::Edit) {
            PlaceTabRightToLeft(i, x, regionStart);
        } else if (tab) {
            x -= ScreenTabWidth;
        } else {
            x -= i <= FLastPlace ? w : 0;
            if (i >= FFirstPlace)
                FRest = x - FLeftLimit;
        }
    }
    AlignPendingTab(x, 0, regionStart);
}

// Stops count from the column's right edge.
bool TShapedLine::PlaceTabRightToLeft(int32_t i, int32_t& x, int32_t& regionStart)
{
    AlignPendingTab(x, i, regionStart);
    FJustLast = i - 1;
    TRun& run = At(i);
    for (const TTab& tab : LS.AbsTl->Tabs) {
        if (!CatchesTab(tab))
            continue;
        const int32_t p = FColRight - TmmToFine(tab.X);
        if (p > x - 1 || (p < FLineLeft && tab.T != 'R'))
            continue;
        if (tab.T == 'R' && p < FLineLeft)
            FLeftLimit = p;
        CatchTab(run, tab, p, x, {i + 1, regionStart, x - p});
        regionStart = std::max(i - 1, 0);
        return true;
    }
    const int32_t d = DefaultTabDistance();
    x = int32_t(int64_t(x - FColLeft) / d * d + FColLeft);
    run.FTab = TTab{FineToTmm(x), 'L', 0};
    return false;
}

void TShapedLine::PlaceLeftToRight()
{
    const int32_t n = int32_t(FRuns.size());
    int32_t x = FLeftX;
    int32_t regionStart = 0;
    for (int32_t l = 0; l < n; ++l) {
        TRun& run = At(l);
        run.Left = FineToLu(x);
        const bool tab = run.RunText().IsTab();
        if (tab && FModus != Ansicht::Edit) {
            PlaceTabLeftToRight(l, x, regionStart);
        } else if (tab) {
            x += ScreenTabWidth;
        } else {
            x += l >= FFirstPlace ? run.GetBreite(FVisual[size_t(l)] == FLastIndex) : 0;
            if (l <= FLastPlace)
                FRest = FRightX - x;
        }
    }
    AlignPendingTab(x, regionStart, n - 1);
}

// Stops count from the column's left edge; a right stop beyond the line's
// end still catches and widens the line.
bool TShapedLine::PlaceTabLeftToRight(int32_t l, int32_t& x, int32_t& regionStart)
{
    const int32_t n = int32_t(FRuns.size());
    AlignPendingTab(x, regionStart, l);
    FJustFirst = l + 1;
    TRun& run = At(l);
    const int32_t lineEnd = FLineLeft + FLineWidth;
    for (const TTab& tab : LS.AbsTl->Tabs) {
        if (!CatchesTab(tab))
            continue;
        const int32_t p = TmmToFine(tab.X) + FColLeft;
        if (p < x + 1 || !(p < lineEnd || tab.T == 'R' || tab.Fill == 1))
            continue;
        if (tab.T == 'R')
            FRightX += std::max(0, p - lineEnd);
        CatchTab(run, tab, p, x, {regionStart, l - 1, p - x});
        regionStart = std::min(l + 1, n - 1);
        return true;
    }
    const int32_t d = DefaultTabDistance();
    x = int32_t((int64_t(x - FColLeft) / d + 1) * d + FColLeft);
    run.FTab = TTab{FineToTmm(x), 'L', 0};
    return false;
}

// A stop caught: a left stop moves x there at once; the text after a centre
// or right stop is collected first. A fill value of 1 justifies the text
// before the stop (region) to reach it.
void TShapedLine::CatchTab(TRun& run, const TTab& tab, int32_t p, int32_t& x, const TTabRegion& region)
{
    run.FTab = tab;
    if (tab.Fill == 1)
        FTabRegions.push_back(region);
    if (tab.T == 'L')
        x = p;
    else
        FPending = {tab.T, p, x, tab.Fill == 1};
}

// The text collected after a centre or right tab moves so that it is
// centred on, or ends at, the stop.
void TShapedLine::AlignPendingTab(int32_t& x, int32_t from, int32_t to)
{
    int32_t shift = 0;
    if (FPending.Kind == 'C')
        shift = FPending.P - int32_t((int64_t(FPending.XAtTab) + x) / 2);
    else if (FPending.Kind == 'R')
        shift = FPending.P - x;
    if (shift != 0) {
        x += shift;
        // The rest is where the text now ends; left as before the shift, a
        // right-aligned or justified line would move the text once more.
        if (!ParaRTL() && from <= FLastPlace)
            FRest -= shift;
        else if (ParaRTL() && to >= FFirstPlace)
            FRest += shift;
        if (FPending.RegionAdded && !FTabRegions.empty())
            FTabRegions.back().Width -= shift;
        for (int32_t place = std::max(from, 0); place <= to && place < int32_t(FVisual.size()); ++place)
            At(place).Left += FineToLu(shift);
    }
    FPending = TPendingTab();
}

void TShapedLine::VerticalExtents()
{
    FOben = 0;
    FUnten = 0;
    FHasDrop = false;
    FMinAscent = FMinDescent = INT_MAX;
    for (const auto& r : FRuns) {
        const TRun& run = *r;
        FOben = std::max(FOben, run.Oben());
        FHasDrop = FHasDrop || run.Drop();
        if (run.Drop() && !run.IsDropCap()) {
            FTS.DropCap.setY(std::max({run.Unten(), FTS.DropCap.y(), FUnten}));
            FUnten = 0;
        } else {
            FUnten = std::max(FUnten, run.Unten());
        }
        FMinAscent = std::min(FMinAscent, run.Ascent() - run.InternalLeading());
        FMinDescent = std::min(FMinDescent, run.Descent());
    }
    // White space has no depth of its own, but a line of nothing else (an
    // empty paragraph) keeps its font's, as the classic engine's does.
    const bool allWhite = std::all_of(FRuns.begin(), FRuns.end(), [](const auto& run) {
        return run->Typus == TRunTypus::rt_Text && run->RunText().IsWhiteSpace() && !run->Drop();
    });
    if (allWhite)
        for (const auto& run : FRuns)
            FUnten = std::max(FUnten, run->FUnten);
}
