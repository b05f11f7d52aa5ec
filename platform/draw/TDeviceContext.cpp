/*
 * Turns logical drawing calls into device-ready primitives and passes them to the draw target.
 * Text becomes glyphs and advances, is placed by alignment and mapping, and then goes out at once
 * or waits in the joiner. Whatever else is drawn first flushes the waiting runs, which keeps the
 * output in order. An open capture records text runs on their way out and is spoiled by other
 * output. Attributes live in one state value that can be saved and restored whole; since runs
 * carry their own font, colours and positions, changing an attribute needs no flush.
 */
#include "platform/draw/TDeviceContext.h"

#include "platform/fonts/FallbackGlyph.h"
#include "platform/fonts/TFontStore.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The font selected before any other: the default family, 16 units high.
TFontKey StockFont()
{
    TFontKey font;
    font.Height = -16;
    return font;
}

// Accepts the edges in either order, as a mirrored mapping can swap them: 10 and 4 give left 4 and
// width 6. The size form of QRect is used because its two-point form would include the right and
// bottom edges.
QRect RectFromEdges(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

// A surrogate pair yields one code, so the result, and with it the glyph count, can be shorter
// than the string.
std::vector<char32_t> CodePoints(const QString& text)
{
    std::vector<char32_t> codes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            codes.push_back(QChar::surrogateToUcs4(unit, text.at(++i).unicode()));
        else if (QChar::isSurrogate(unit))
            codes.push_back(0xFFFD);  // a lone surrogate draws as the replacement character
        else
            codes.push_back(unit);
    }
    return codes;
}

}  // namespace

// The joiner may reorder runs of different inks when the target does not keep the drawing order.
TDeviceContext::TDeviceContext(TDrawTarget& target, TFontStore& fonts)
    : FTarget(target), FFonts(fonts), FJoiner(!target.KeepsDrawingOrder())
{
    FState.mapping = TDeviceMapping(target.DpiX(), target.DpiY());
    FState.font = StockFont();
}

// A destructor must not throw: a held run is lost only when the target
// itself fails to take it.
TDeviceContext::~TDeviceContext()
{
    try {
        DrawHeld();
    } catch (...) {
    }
}

TDeviceContext::TGlyphJoin::TGlyphJoin(TDeviceContext& dc)
    : FDC(dc)
{
    ++FDC.FJoinDepth;
}

TDeviceContext::TGlyphJoin::~TGlyphJoin()
{
    // An inner scope leaves the held runs waiting; the outermost one sends them out. Exceptions
    // are swallowed because this may run during unwinding.
    if (--FDC.FJoinDepth > 0)
        return;
    FDC.FCapture.reset();  // left open only when an exception cut a line short
    try {
        FDC.DrawHeld();
    } catch (...) {
    }
}

TDrawTarget& TDeviceContext::Target()
{
    // The flush comes before the spoiling, so held text still counts as text. Callers must be
    // about to draw something other than text or change the clip; text goes to FTarget through
    // DrawRun instead.
    DrawHeld();
    if (FCapture)
        FCapture->Spoiled = true;
    return FTarget;
}

void TDeviceContext::DrawHeld()
{
    if (FJoiner.Empty())
        return;
    for (const TTextRun& run : FJoiner.Take())
        DrawRun(run);
}

void TDeviceContext::DrawRun(const TTextRun& run)
{
    // The run is recorded before it is split by face, so DrawAgain can send it through here and
    // have it split the same way.
    if (FCapture && !FCapture->Spoiled)
        FCapture->Runs.push_back(run);
    const bool ownFaceOnly = std::none_of(run.Glyphs.begin(), run.Glyphs.end(),
                                          [](uint32_t glyph) { return FallbackGlyph::SlotOf(glyph) != 0; });
    if (ownFaceOnly) {
        FTarget.DrawText(run);
        return;
    }
    for (const TTextRun& part : SplitByFace(run))
        FTarget.DrawText(part);
}

// A target draws a run from one face: glyphs of stand-in faces go as runs
// of their own, at the same places, the cell filled once before them all
// and the bars drawn once after them all.
std::vector<TTextRun> TDeviceContext::SplitByFace(const TTextRun& run) const
{
    std::vector<TTextRun> parts;
    const size_t count = std::min(run.Glyphs.size(), run.Positions.size());
    // The inner loop advances i over neighbours with the same slot: slots 0, 0, 1, 0 give three
    // parts of 2, 1 and 1 glyphs, keeping the glyph order.
    for (size_t i = 0; i < count;) {
        const uint8_t slot = FallbackGlyph::SlotOf(run.Glyphs[i]);
        TTextRun part;
        part.Font = run.Font;
        part.Color = run.Color;
        part.BackColor = run.BackColor;
        part.PixelSize = run.PixelSize;
        // Filling the cell again for a later part would paint over glyphs already drawn. The text
        // likewise goes with the first part alone, so that it is not repeated.
        part.Opaque = parts.empty() && run.Opaque;
        part.DeviceCell = run.DeviceCell;
        part.Text = parts.empty() ? run.Text : QString();
        part.Origin = run.Origin;
        if (slot == 0) {
            part.FontFile = run.FontFile;
            part.FaceIndex = run.FaceIndex;
            part.FontStyle = run.FontStyle;
        } else {
            part.FontFile = FFonts.FallbackFont(slot).File;
            part.FaceIndex = FFonts.FallbackFont(slot).FaceIndex;
            part.FontStyle = FFonts.FallbackFace(slot).StyleName();
        }
        for (; i < count && FallbackGlyph::SlotOf(run.Glyphs[i]) == slot; ++i) {
            // The target gets the plain glyph index of the part's face; the slot has served its
            // purpose in choosing the font file.
            part.Glyphs.push_back(FallbackGlyph::IndexOf(run.Glyphs[i]));
            part.Positions.push_back(run.Positions[i]);
            if (i < run.Advances.size())
                part.Advances.push_back(run.Advances[i]);
        }
        parts.push_back(std::move(part));
    }
    if (!parts.empty())
        parts.back().DeviceDecorations = run.DeviceDecorations;
    return parts;
}

void TDeviceContext::BeginCapture()
{
    // Runs held from before must go out now, or they would be recorded as part of this capture.
    // Starting again while one is open discards the earlier recording.
    DrawHeld();
    FCapture = TCapture{};
}

std::optional<std::vector<TTextRun>> TDeviceContext::EndCapture()
{
    // Flushing while the capture is still open puts the last joined runs into it.
    DrawHeld();
    std::optional<TCapture> capture = std::move(FCapture);
    // A moved-from optional still holds a value, so without the reset the capture would stay open.
    FCapture.reset();
    if (!capture || capture->Spoiled)
        return std::nullopt;
    return std::move(capture->Runs);
}

void TDeviceContext::DrawAgain(const std::vector<TTextRun>& runs)
{
    // DrawRun is used rather than Target(), so replaying inside another capture is recorded there
    // and does not spoil it.
    DrawHeld();
    for (const TTextRun& run : runs)
        DrawRun(run);
}

void TDeviceContext::SetMapping(const TDeviceMapping& mapping)
{
    FState.mapping = mapping;
    FState.bkMode = mapping.BackgroundTransparent() ? TBkMode::Transparent : TBkMode::Opaque;
    FState.textAlign = mapping.TextAlignment();
}

int32_t TDeviceContext::SaveDC()
{
    FSaved.push_back(FState);
    return int32_t(FSaved.size());
}

bool TDeviceContext::RestoreDC(int32_t level)
{
    const int32_t depth = int32_t(FSaved.size());
    // With three saves, -1 means level 3 and -3 means level 1; -4 gives 0 and is refused.
    const int32_t target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth)
        return false;
    const std::optional<QRect> oldClip = FState.clip;
    FState = FSaved[size_t(target - 1)];
    // The restored save is dropped too: restoring level 2 of 3 leaves one. The state has to be
    // copied out before this erase.
    FSaved.erase(FSaved.begin() + (target - 1), FSaved.end());
    // The target is told of the clip alone, since the other attributes are applied here when
    // something is drawn. An unchanged clip causes no flush and leaves a capture usable.
    if (FState.clip != oldClip)
        Target().Clip({TClipOperation::Restore, QRect(), FState.clip});
    return true;
}

TColorRef TDeviceContext::SetTextColor(TColorRef color)
{
    return std::exchange(FState.textColor, color);
}

TColorRef TDeviceContext::SetBkColor(TColorRef color)
{
    return std::exchange(FState.bkColor, color);
}

TDeviceContext::TBkMode TDeviceContext::SetBkMode(TBkMode mode)
{
    return std::exchange(FState.bkMode, mode);
}

uint32_t TDeviceContext::SetTextAlign(uint32_t flags)
{
    return std::exchange(FState.textAlign, flags);
}

int32_t TDeviceContext::SetTextCharacterExtra(int32_t extra)
{
    return std::exchange(FState.charExtra, extra);
}

QPoint TDeviceContext::MoveTo(int32_t x, int32_t y)
{
    // The position stays in logical units, so a later mapping change shifts where it lies on the
    // device.
    return std::exchange(FState.position, QPoint(x, y));
}

TPen TDeviceContext::SelectPen(const TPen& pen)
{
    return std::exchange(FState.pen, pen);
}

TBrush TDeviceContext::SelectBrush(const TBrush& brush)
{
    return std::exchange(FState.brush, brush);
}

TFontKey TDeviceContext::SelectFont(const TFontKey& font)
{
    return std::exchange(FState.font, font);
}

QRect TDeviceContext::DeviceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    // The corners are mapped and rounded separately, so rectangles that share a logical edge also
    // share the device edge, with no gap or overlap.
    const QPoint a = LPtoDP(QPoint(left, top));
    const QPoint b = LPtoDP(QPoint(right, bottom));
    return RectFromEdges(a.x(), a.y(), b.x(), b.y());
}

void TDeviceContext::ChangeClip(TClipOperation operation, const QRect& logical, std::optional<QRect> device)
{
    FState.clip = device;
    // Target() sends out the held runs before Clip is called, so they are still cut by the old
    // clip.
    Target().Clip({operation, logical, device});
}

void TDeviceContext::SelectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    ChangeClip(TClipOperation::Set, RectFromEdges(left, top, right, bottom), DeviceRect(left, top, right, bottom));
}

void TDeviceContext::IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    QRect device = DeviceRect(left, top, right, bottom);
    // Without a clip the new rectangle stands by itself. A disjoint one leaves an empty rectangle,
    // which clips everything away, unlike nullopt, which means no clip.
    if (FState.clip)
        device = device.intersected(*FState.clip);
    ChangeClip(TClipOperation::Intersect, RectFromEdges(left, top, right, bottom), device);
}

void TDeviceContext::RemoveClip()
{
    ChangeClip(TClipOperation::None, QRect(), std::nullopt);
}

void TDeviceContext::LineTo(int32_t x, int32_t y)
{
    Polyline({FState.position, QPoint(x, y)});
    // The position moves even when a null pen draws nothing.
    FState.position = QPoint(x, y);
}

void TDeviceContext::Polyline(const std::vector<QPoint>& points)
{
    if (FState.pen.Kind == TPenKind::Null || points.size() < 2)
        return;
    TLines lines;
    lines.Logical = points;
    for (const QPoint p : points)
        lines.Device.push_back(LPtoDP(p));
    lines.Pen = FState.pen;
    // The pen width follows the x scale on both axes and is at least one pixel: 10 units at 0.04
    // make 0.4, which rounds to 0 and becomes 1.
    const double width = std::fabs(FState.pen.Width * FState.mapping.ScaleX());
    lines.DeviceWidth = std::max(1, int32_t(std::lround(width)));
    Target().DrawLines(lines);
}

void TDeviceContext::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, const TBrush& brush)
{
    if (brush.Null)
        return;
    const QRect device = DeviceRect(left, top, right, bottom);
    // A rectangle can vanish when mapped to pixels. Leaving before Target() means that such a call
    // neither flushes held text nor spoils a capture.
    if (device.isEmpty())
        return;
    Target().Fill({RectFromEdges(left, top, right, bottom), device, brush.Color});
}

void TDeviceContext::DrawPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, TPictureRun picture)
{
    picture.Logical = RectFromEdges(left, top, right, bottom);
    picture.Device = DeviceRect(left, top, right, bottom);
    if (!picture.Device.isEmpty())
        Target().DrawPicture(picture);
}

void TDeviceContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The fill goes first so that the outline lies on top. The outline passes through the right
    // and bottom edges, which the fill excludes, and repeats the first point to close.
    FillRect(left, top, right, bottom, FState.brush);
    Polyline({QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom),
              QPoint(left, top)});
}

// One font is remembered, so the returned reference describes another font once a different key is
// looked up; don't keep it across a font change.
const TDeviceContext::TFaceMemo& TDeviceContext::FaceOf(const TFontKey& key) const
{
    if (FFaceMemo.Face == nullptr || !(FFaceMemo.Key == key)) {
        FFaceMemo.Face = nullptr;  // until both answers are in
        const TFontFace& face = FFonts.Face(key);
        FFaceMemo.Resolved = FFonts.Resolve(key);
        FFaceMemo.Metrics = TFontScale(face.Metrics(), key.Height).TextMetrics();
        FFaceMemo.StyleName = face.StyleName();
        FFaceMemo.Key = key;
        // Set last: if a lookup throws, Face stays null and the next call tries again instead of
        // using a half-filled memo.
        FFaceMemo.Face = &face;
    }
    return FFaceMemo;
}

const TFontFace& TDeviceContext::FontFace() const
{
    return *FaceOf(FState.font).Face;
}

TFontScale TDeviceContext::Scale() const
{
    return TFontScale(FontFace().Metrics(), FState.font.Height);
}

TTextMetrics TDeviceContext::TextMetrics() const
{
    return FaceOf(FState.font).Metrics;
}

TAbcWidths TDeviceContext::CharAbc(char32_t c) const
{
    const TFontFace& face = FontFace();
    const uint32_t glyph = GlyphOf(face, c);
    const uint8_t slot = FallbackGlyph::SlotOf(glyph);
    if (slot == 0)
        return Scale().Scale(face.GlyphAbc(glyph));
    const TFontFace& standIn = FFonts.FallbackFace(slot);
    return FallbackScale(standIn, Scale()).Scale(standIn.GlyphAbc(FallbackGlyph::IndexOf(glyph)));
}

// The face's own glyph, or one of a stand-in face where it has none.
uint32_t TDeviceContext::GlyphOf(const TFontFace& face, char32_t c) const
{
    const uint32_t glyph = face.GlyphIndex(c);
    if (glyph != 0)
        return glyph;
    const uint8_t slot = FFonts.FallbackSlot(FState.font, c);
    if (slot == 0)
        return 0;
    return FallbackGlyph::Make(slot, FFonts.FallbackFace(slot).GlyphIndex(c));
}

// A stand-in face is drawn at the selected font's em, whatever its cell.
TFontScale TDeviceContext::FallbackScale(const TFontFace& standIn, const TFontScale& own)
{
    // The em is passed as a negative height, which asks for an em size rather than a cell height;
    // own is the selected font's scale.
    return TFontScale(standIn.Metrics(), -own.Em());
}

int32_t TDeviceContext::GlyphAdvance(uint32_t glyph, const TFontFace& face, const TFontScale& scale) const
{
    const uint8_t slot = FallbackGlyph::SlotOf(glyph);
    if (slot == 0)
        return scale.Scale(face.GlyphBox(glyph).Advance);
    const TFontFace& standIn = FFonts.FallbackFace(slot);
    return FallbackScale(standIn, scale).Scale(standIn.GlyphBox(FallbackGlyph::IndexOf(glyph)).Advance);
}

int32_t TDeviceContext::TextExtent(const QString& text) const
{
    const TFontFace& face = FontFace();
    const TFontScale scale(face.Metrics(), FState.font.Height);
    int32_t extent = 0;
    // The extra follows the last character as well: three advances of 5 with an extra of 2 give
    // 21. Rounding per glyph matches what TextOutRun adds up.
    for (const char32_t c : CodePoints(text))
        extent += GlyphAdvance(GlyphOf(face, c), face, scale) + FState.charExtra;
    return extent;
}

void TDeviceContext::TextOut(int32_t x, int32_t y, const QString& text)
{
    TextOutRun(x, y, text);
}

TTextRun TDeviceContext::TextOutRun(int32_t x, int32_t y, const QString& text)
{
    const TFontFace& face = FontFace();
    const TFontScale scale(face.Metrics(), FState.font.Height);
    TTextRun run;
    run.Text = text;
    for (const char32_t c : CodePoints(text)) {
        const uint32_t glyph = GlyphOf(face, c);
        run.Glyphs.push_back(glyph);
        run.Advances.push_back(GlyphAdvance(glyph, face, scale) + FState.charExtra);
    }
    return EmitRun(x, y, std::move(run));
}

int32_t TDeviceContext::AppendText(TTextRun& run, const QString& text) const
{
    // The run does not record the font here; TextOutPlaced takes the one selected then, so the
    // same font must be selected for both calls.
    const TFontFace& face = FontFace();
    const TFontScale scale(face.Metrics(), FState.font.Height);
    int32_t extent = 0;
    for (const char32_t c : CodePoints(text)) {
        const uint32_t glyph = GlyphOf(face, c);
        const int32_t advance = GlyphAdvance(glyph, face, scale) + FState.charExtra;
        run.Glyphs.push_back(glyph);
        run.Advances.push_back(advance);
        extent += advance;
    }
    run.Text += text;
    return extent;
}

// The glyphs land where their own x map to, exactly as if each were drawn
// by itself; the advances become the steps between them, the last one
// reaching to the furthest glyph end so that the cell and the bars cover
// every glyph.
TTextRun TDeviceContext::TextOutPlaced(int32_t y, TTextRun run, const std::vector<int32_t>& xs)
{
    const size_t count = std::min(xs.size(), run.Advances.size());
    // With nothing to place, the run is still emitted, at the first x or at 0.
    if (count == 0)
        return EmitRun(xs.empty() ? 0 : xs.front(), y, std::move(run));
    // The ends must be taken before the advances are overwritten. For xs 0, 12, 20 and advances
    // 10, 15, 5 the furthest end is 27, and the advances become 12, 8, 7.
    int64_t furthest = INT64_MIN;
    for (size_t i = 0; i < count; ++i)
        furthest = std::max(furthest, int64_t(xs[i]) + run.Advances[i]);
    for (size_t i = 0; i + 1 < count; ++i)
        run.Advances[i] = xs[i + 1] - xs[i];
    run.Advances[count - 1] = int32_t(std::max<int64_t>(furthest - xs[count - 1], 0));
    return EmitRun(xs.front(), y, std::move(run));
}

void TDeviceContext::RedrawTransparent(TTextRun& run, TColorRef colour)
{
    // The run is changed in place, but its font and device positions stay, so later changes of
    // mapping or font do not affect it.
    run.Color = colour;
    run.Opaque = false;
    run.BackColor = FState.bkColor;
    DrawHeld();
    DrawRun(run);
}

void TDeviceContext::GlyphOut(int32_t x, int32_t y, const std::vector<uint32_t>& glyphs,
                              const std::vector<int32_t>& advances)
{
    const TFontFace& face = FontFace();
    const TFontScale scale(face.Metrics(), FState.font.Height);
    TTextRun run;
    run.Glyphs = glyphs;
    // Given advances are used as they are; the character extra is added just to those filled in
    // from the font. Surplus advances are dropped.
    if (advances.size() >= glyphs.size()) {
        run.Advances.assign(advances.begin(), advances.begin() + std::ptrdiff_t(glyphs.size()));
    } else {
        run.Advances.reserve(glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i)
            run.Advances.push_back(i < advances.size() ? advances[i]
                                                       : GlyphAdvance(glyphs[i], face, scale) + FState.charExtra);
    }
    // Runs inside an actual-text span skip the joiner, so none is still held when EndActualText
    // closes the span.
    if (FJoinDepth > 0 && !FInActualText)
        Join(PlaceRun(x, y, std::move(run)));
    else
        EmitRun(x, y, std::move(run));
}

void TDeviceContext::BeginActualText(const QString& text)
{
    // Glyphs held from before the span must reach the target first, or they would be counted as
    // part of it.
    DrawHeld();
    if (FCapture)
        FCapture->Spoiled = true;  // drawing the runs again would lose the span
    FTarget.BeginActualText(text);
    FInActualText = true;
}

void TDeviceContext::EndActualText()
{
    FInActualText = false;
    FTarget.EndActualText();
}

void TDeviceContext::Join(TTextRun run)
{
    if (!TGlyphRunJoiner::Joinable(run)) {
        // A run that cannot be joined has to follow the held ones, or it would be drawn ahead of
        // earlier text.
        DrawHeld();
        DrawRun(run);
        return;
    }
    // Ink bounds are worked out just when reordering is possible, and before the run is moved
    // away. FontFace() is right here because the run was placed with the selected font.
    const QRect ink = FJoiner.MayReorderInks() ? TGlyphRunJoiner::InkPixels(run, FontFace()) : QRect();
    if (FJoiner.Add(std::move(run), ink))
        return;
    // A refused run starts a new group once the old one is out. This relies on Add leaving the run
    // intact when it refuses it.
    DrawHeld();
    FJoiner.Add(std::move(run), ink);  // nothing is held now: it always takes the run
}

TTextRun TDeviceContext::EmitRun(int32_t x, int32_t y, TTextRun run)
{
    run = PlaceRun(x, y, std::move(run));
    DrawHeld();
    DrawRun(run);
    return run;
}

// Positions and decorations are appended, so the run must come in without them; one that has
// already been placed goes to DrawRun instead.
TTextRun TDeviceContext::PlaceRun(int32_t x, int32_t y, TTextRun run)
{
    const TFaceMemo& memo = FaceOf(FState.font);
    const TFontFace& face = *memo.Face;
    const TFontScale scale(face.Metrics(), FState.font.Height);
    const TTextMetrics& metrics = memo.Metrics;
    int64_t extent64 = 0;
    for (const int32_t advance : run.Advances)
        extent64 += advance;
    // The sum is taken in 64 bits and held to half the 32-bit range, which leaves headroom for the
    // alignment arithmetic below.
    const int32_t extent = int32_t(std::clamp<int64_t>(extent64, INT32_MIN / 2, INT32_MAX / 2));

    const bool updateCP = FState.textAlign & AlignUpdateCP;
    const QPoint reference = updateCP ? FState.position : QPoint(x, y);
    // The centre value contains the right-alignment bit and the baseline value the bottom bit, so
    // each serves as the mask for its axis and the results are compared whole.
    const uint32_t horizontal = FState.textAlign & AlignCenter;
    const uint32_t vertical = FState.textAlign & AlignBaseline;
    int32_t left = reference.x();
    // With the reference at 100 and an extent of 30, right alignment starts at 70 and centring at
    // 85.
    if (horizontal == AlignRight)
        left -= extent;
    else if (horizontal == AlignCenter)
        left -= extent / 2;
    // "Down" on the device is the logical direction the y mapping gives it.
    const int32_t down = FState.mapping.ScaleY() < 0 ? -1 : 1;
    // With y growing upwards, down is -1: top-aligned text at y 0 with an ascent of 12 has its
    // baseline at -12.
    int32_t baseline = reference.y();
    if (vertical == AlignTop)
        baseline += down * metrics.Ascent;
    else if (vertical == AlignBottom)
        baseline -= down * metrics.Descent;
    // Centred text leaves the current position alone, and y does not change for any alignment.
    if (updateCP) {
        if (horizontal == AlignLeft)
            FState.position.setX(left + extent);
        else if (horizontal == AlignRight)
            FState.position.setX(left);
    }

    run.Font = FState.font;
    const TResolvedFont& resolved = memo.Resolved;
    run.FontFile = resolved.File;
    run.FaceIndex = resolved.FaceIndex;
    run.FontStyle = memo.StyleName;
    run.Color = FState.textColor;
    run.Opaque = FState.bkMode == TBkMode::Opaque;
    run.BackColor = FState.bkColor;
    run.Origin = QPoint(left, baseline);

    const TDeviceMapping& map = FState.mapping;
    // The em in logical units times the y scale: an em of 16 at scale 2 gives 32 pixels.
    run.PixelSize = std::fabs(scale.Factor() * face.Metrics().UnitsPerEm * map.ScaleY());
    int64_t pen = left;
    run.Positions.reserve(run.Advances.size());
    for (const int32_t advance : run.Advances) {
        // The real-valued mapping keeps fractions of a pixel, so rounding errors do not build up
        // along the line.
        run.Positions.push_back(map.LPtoDPF(QPointF(double(pen), baseline)));
        pen += advance;
    }
    // Both arguments are logical heights above the baseline, negative below it; the band spans the
    // whole extent. Normalizing puts the corners in order under a mirrored mapping.
    const auto deviceBand = [&](double from, double to) {
        const QPointF a = map.LPtoDPF(QPointF(left, baseline - down * from));
        const QPointF b = map.LPtoDPF(QPointF(double(left) + extent, baseline - down * to));
        return QRectF(a, b).normalized();
    };
    run.DeviceCell = deviceBand(metrics.Ascent, -metrics.Descent);
    const TDesignMetrics& design = face.Metrics();
    const auto bar = [&](int32_t top, int32_t thickness) {
        // A bar is at least one device pixel thick: at a y scale of 0.5 that is 2 logical units.
        // It hangs down from its top, which is given in design units.
        const double height = std::max(1.0 / std::fabs(map.ScaleY()), scale.Factor() * thickness);
        const double from = scale.Factor() * top;
        return deviceBand(from, from - height);
    };
    if (FState.font.Underline)
        run.DeviceDecorations.push_back(bar(design.UnderlinePosition, design.UnderlineThickness));
    if (FState.font.StrikeOut)
        run.DeviceDecorations.push_back(bar(design.StrikeoutPosition, design.StrikeoutSize));
    return run;
}
