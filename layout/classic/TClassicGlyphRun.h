#pragma once

#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDrawObjects.h"
#include "platform/draw/TDrawTarget.h"
#include "platform/fonts/TFontKey.h"

#include <QString>
#include <cstdint>
#include <vector>

// Characters of a line waiting to go to the device as one glyph run: all in
// one font, text colour, background (colour and mode) and baseline, each at
// the x its layout placed it (logical units, not decreasing). The drawer
// adds characters while they fit and emits the run before anything else is
// drawn, so that the device sees the same places in the same order as
// character by character, with one cell and one run for many characters.
class TClassicGlyphRun {
public:
    bool Empty() const { return FXs.empty(); }
    // Whether a character drawn now, in the device context's font and
    // colours, may join the run: always when the run is empty.
    bool Takes(const TDeviceContext& dc, int32_t x, bool transparent, int32_t baseline) const;
    // Measures text in the device context's font and adds it at x; the
    // run takes the context's font and colours with its first character.
    // Gives the text's advance (logical units).
    int32_t Add(const TDeviceContext& dc, const QString& text, int32_t x, bool transparent, int32_t baseline);
    // Draws the run in its own font and colours, leaving the context's state
    // as it was, and empties it; gives the last character as drawn, on its
    // own, to be set again later (empty when there was nothing to draw).
    TTextRun Emit(TDeviceContext& dc);
    TColorRef Colour() const { return FColour; }

private:
    static TTextRun LastCharacterOf(const TTextRun& drawn, size_t first, const QString& text);

    TTextRun FRun;               // glyphs, their own advances and the text so far
    std::vector<int32_t> FXs;    // logical x of each glyph
    TFontKey FFont;
    TColorRef FColour = 0;
    TColorRef FBack = 0;
    bool FTransparent = false;
    int32_t FBaseline = 0;
    size_t FLastFirst = 0;       // the first glyph of the last character
    QString FLastText;           // the last character
};
