// Placing the runs of a shaped line: direction levels by the bidi
// algorithm (or the neutral rules of version 9.01), visual order, the
// places that count, x positions with tab stops, the rest and the vertical
// extents.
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
#include "platform/shaping/LineBidi.h"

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
    if (doc != nullptr && doc->Compatibility.GetRedirecting0901()) {
        NeutralRuns0901();
        Boundaries();
    } else {
        BidiLevels();
    }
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

// What a run stands for in the line's text as the bidi algorithm reads
// it: a text run its text, a tab a segment separator, a blank special
// character a space, an object, a field or a drop capital a neutral
// object mark.
QString TShapedLine::BidiText(int32_t k) const
{
    const TRun& run = *FRuns[size_t(k)];
    if (run.Drop() || run.IsDropCap())
        return QString(QChar(0xFFFC));
    switch (run.Typus) {
    case TRunTypus::rt_Text: return run.RunText().Text().S();
    case TRunTypus::rt_Sonderzeichen: {
        if (run.FCode == 9)
            return QStringLiteral("\t");
        if (run.FCode < 32 || IsWhite(k))
            return QStringLiteral(" ");
        const char32_t code = char32_t(run.FCode);
        return QString::fromUcs4(&code, 1);
    }
    default: return QString(QChar(0xFFFC));
    }
}

// The levels of the runs from the bidi algorithm over the line's text. A
// run whose format runs against the paragraph and that has letters of its
// own is an embedding in that direction. A drop capital stands at the
// paragraph's start, whatever the direction of the text after it. An
// empty run takes the lower level of its neighbours, so that it never
// parts runs that belong together. A neutral run the line turns against
// what its machine makes of it alone is shaped turned, so that mirrored
// characters mirror.
void TShapedLine::BidiLevels()
{
    const int32_t n = int32_t(FRuns.size());
    const bool para = ParaRTL();
    const uint8_t paraLevel = para ? 1 : 0;
    std::vector<QString> pieces(static_cast<size_t>(n));
    std::vector<uint8_t> runEmbedding(size_t(n), paraLevel);
    bool embedded = false, needed = false;
    for (int32_t k = 0; k < n; ++k) {
        pieces[size_t(k)] = BidiText(k);
        const bool formatRTL = FRuns[size_t(k)]->Schrift.SchriftIsRTL();
        if (formatRTL != para && !IsNeutral(k))
            runEmbedding[size_t(k)] = EmbeddingLevel(para, formatRTL);
        embedded = embedded || runEmbedding[size_t(k)] != paraLevel;
        needed = needed || NeedsBidi(pieces[size_t(k)], para);
    }
    // A line of the paragraph's direction and neutrals only (most lines)
    // stands at the paragraph level throughout.
    QString text;
    std::vector<int32_t> starts(size_t(n) + 1, 0);
    std::vector<uint8_t> embeddings;
    for (int32_t k = 0; k < n && (embedded || needed); ++k) {
        starts[size_t(k)] = int32_t(text.size());
        text += pieces[size_t(k)];
        if (embedded)
            embeddings.insert(embeddings.end(), size_t(pieces[size_t(k)].size()), runEmbedding[size_t(k)]);
    }
    starts[size_t(n)] = int32_t(text.size());
    const std::vector<uint8_t> levels = embedded || needed ? LineBidiLevels(text, para, embeddings)
                                                           : std::vector<uint8_t>();
    const auto levelAt = [&](int32_t i) {
        return i >= 0 && i < int32_t(levels.size()) ? levels[size_t(i)] : paraLevel;
    };
    for (int32_t k = 0; k < n; ++k) {
        const TRun& run = *FRuns[size_t(k)];
        const int32_t start = starts[size_t(k)];
        uint8_t& level = FLevels[size_t(k)];
        if (run.Drop() || run.IsDropCap())
            level = paraLevel;
        else if (levels.empty())
            level = paraLevel;
        else if (start < starts[size_t(k) + 1])
            level = levelAt(start);
        else
            level = std::min(levelAt(start - 1), levelAt(start));
        if ((level & 1) != FRunRTL[size_t(k)] && IsNeutral(k))
            run.Machine().SetInvertDirection(true);
    }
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
