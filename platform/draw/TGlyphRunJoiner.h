#pragma once

#include "platform/draw/TDrawTarget.h"

#include <QRect>
#include <cstdint>
#include <vector>

class TFontFace;

// Glyph runs held back to reach a target as few runs: runs of one ink
// (font, face, size, colour, background and baseline) are joined into one
// run in the order they came, each glyph keeping its device place, and its
// logical x as the run's origin plus the advances before it. Only
// transparent runs without bars join: a cell or a bar would cover the glyphs
// of its neighbours.
// Runs of different inks are drawn ink by ink, which is another order than
// they came; the joiner allows that only where it cannot change a pixel: a
// run whose pixels may meet those of a held run of another ink is refused,
// and so is any run of a new ink when the target keeps the drawing order
// (PDF, recordings).
class TGlyphRunJoiner {
public:
    explicit TGlyphRunJoiner(bool mayReorderInks) : FMayReorderInks(mayReorderInks) {}

    static bool Joinable(const TTextRun& run);
    bool Empty() const { return FInks.empty(); }
    bool MayReorderInks() const { return FMayReorderInks; }
    // Takes a joinable run with the device pixels its glyphs may touch
    // (InkPixels); false, taking nothing, when the run cannot join what is
    // held: the caller draws what is held first.
    bool Add(TTextRun&& run, const QRect& inkPx);
    // What is held, one run per ink in the order to draw them; holds
    // nothing after.
    std::vector<TTextRun> Take();

    // The device pixels a run's glyphs of the face may touch: each glyph's
    // outline box at its place, widened for the antialiased edge and the
    // painter's rounding of the place. Faces without outlines count each
    // glyph's whole cell.
    static QRect InkPixels(const TTextRun& run, const TFontFace& face);

private:
    struct TInk {
        TTextRun Run;
        int32_t LastX = 0;  // logical x of the run's last glyph
    };
    struct TInkBox {
        size_t Ink;
        QRect Pixels;
    };

    static bool SameInk(const TTextRun& a, const TTextRun& b);
    bool MeetsOtherInk(size_t ink, const QRect& inkPx) const;
    static void Append(TInk& ink, TTextRun&& run);

    bool FMayReorderInks;
    std::vector<TInk> FInks;      // in the order each ink first came
    std::vector<TInkBox> FBoxes;  // each held run's pixels, only where inks may be reordered
};
