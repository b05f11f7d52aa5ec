#include "platform/draw/TGlyphRunJoiner.h"

#include "platform/fonts/TFontFace.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Pixels reached by nothing the joiner knows the shape of: meets every box.
QRect GlyphJoinEverywhere()
{
    return QRect(QPoint(INT_MIN / 4, INT_MIN / 4), QPoint(INT_MAX / 4, INT_MAX / 4));
}

}  // namespace

bool TGlyphRunJoiner::Joinable(const TTextRun& run)
{
    return !run.Opaque && run.DeviceDecorations.empty() && run.Text.isEmpty() && !run.Glyphs.empty() &&
           run.Glyphs.size() == run.Positions.size() && run.Glyphs.size() == run.Advances.size();
}

bool TGlyphRunJoiner::SameInk(const TTextRun& a, const TTextRun& b)
{
    return a.Origin.y() == b.Origin.y() && a.Color == b.Color && a.BackColor == b.BackColor &&
           a.PixelSize == b.PixelSize && a.FaceIndex == b.FaceIndex && a.Font == b.Font && a.FontFile == b.FontFile &&
           a.FontStyle == b.FontStyle;
}

bool TGlyphRunJoiner::Add(TTextRun&& run, const QRect& inkPx)
{
    size_t ink = 0;
    while (ink < FInks.size() && !SameInk(FInks[ink].Run, run))
        ++ink;
    const bool newInk = ink == FInks.size();
    if (newInk && !FInks.empty() && !FMayReorderInks)
        return false;
    if (FMayReorderInks && MeetsOtherInk(ink, inkPx))
        return false;
    if (FMayReorderInks && !inkPx.isEmpty())
        FBoxes.push_back({ink, inkPx});
    if (newInk)
        FInks.emplace_back();
    Append(FInks[ink], std::move(run));
    return true;
}

// The step from the held last glyph to the new first one replaces the held
// last glyph's own advance, so that every glyph's logical x stays the
// origin plus the advances before it.
void TGlyphRunJoiner::Append(TInk& ink, TTextRun&& run)
{
    int64_t last = run.Origin.x();
    for (size_t i = 0; i + 1 < run.Advances.size(); ++i)
        last += run.Advances[i];
    const int32_t lastX = int32_t(std::clamp<int64_t>(last, INT32_MIN, INT32_MAX));
    TTextRun& held = ink.Run;
    if (held.Glyphs.empty()) {
        held = std::move(run);
    } else {
        held.Advances.back() = int32_t(std::clamp<int64_t>(int64_t(run.Origin.x()) - ink.LastX, INT32_MIN, INT32_MAX));
        held.Glyphs.insert(held.Glyphs.end(), run.Glyphs.begin(), run.Glyphs.end());
        held.Advances.insert(held.Advances.end(), run.Advances.begin(), run.Advances.end());
        held.Positions.insert(held.Positions.end(), run.Positions.begin(), run.Positions.end());
        held.DeviceCell = held.DeviceCell.united(run.DeviceCell);
    }
    ink.LastX = lastX;
}

bool TGlyphRunJoiner::MeetsOtherInk(size_t ink, const QRect& inkPx) const
{
    if (inkPx.isEmpty())
        return false;
    return std::any_of(FBoxes.begin(), FBoxes.end(),
                       [&](const TInkBox& box) { return box.Ink != ink && box.Pixels.intersects(inkPx); });
}

std::vector<TTextRun> TGlyphRunJoiner::Take()
{
    std::vector<TTextRun> runs;
    runs.reserve(FInks.size());
    for (TInk& ink : FInks)
        runs.push_back(std::move(ink.Run));
    FInks.clear();
    FBoxes.clear();
    return runs;
}

// The painter may move a glyph up to a quarter pixel left (its sub-pixel
// steps) and a pixel up (whole baselines); antialiasing reaches every pixel
// the outline box touches. Half a pixel across and a pixel up and down
// cover both.
QRect TGlyphRunJoiner::InkPixels(const TTextRun& run, const TFontFace& face)
{
    const TDesignMetrics& design = face.Metrics();
    if (!design.Outline || design.UnitsPerEm <= 0)
        return GlyphJoinEverywhere();
    const double scale = run.PixelSize / design.UnitsPerEm;  // device pixels per font unit
    const uint32_t glyphCount = face.GlyphCount();
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (size_t i = 0; i < run.Glyphs.size() && i < run.Positions.size(); ++i) {
        if (run.Glyphs[i] >= glyphCount)
            return GlyphJoinEverywhere();
        const TGlyphBox box = face.GlyphBox(run.Glyphs[i]);
        if (box.XMin == box.XMax && box.YMin == box.YMax)
            continue;  // no outline: nothing drawn
        const QPointF at = run.Positions[i];
        left = std::min(left, at.x() + box.XMin * scale);
        right = std::max(right, at.x() + box.XMax * scale);
        top = std::min(top, at.y() - box.YMax * scale);
        bottom = std::max(bottom, at.y() - box.YMin * scale);
    }
    if (left > right)
        return QRect();
    const auto whole = [](double v) { return int(std::clamp(v, double(INT_MIN / 4), double(INT_MAX / 4))); };
    const int x0 = whole(std::floor(left - 0.5)), x1 = whole(std::ceil(right + 0.5));
    const int y0 = whole(std::floor(top) - 1), y1 = whole(std::ceil(bottom) + 1);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}
