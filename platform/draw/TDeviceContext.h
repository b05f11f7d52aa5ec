#pragma once

#include "platform/TDeviceMapping.h"
#include "platform/draw/TDrawObjects.h"
#include "platform/draw/TDrawTarget.h"
#include "platform/draw/TGlyphRunJoiner.h"
#include "platform/fonts/TFontKey.h"
#include "platform/fonts/TFontResolver.h"
#include "platform/fonts/TFontScale.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class TFontStore;
class TFontFace;

// A drawing state machine over a draw target, in logical units: mapping
// (text, isotropic or anisotropic), text and background colour and mode,
// text alignment with a current position, character extra, the selected
// pen, brush and font, and a rectangular clip kept in device pixels. Every
// primitive is worked out here, in logical and device form, and handed to
// the target. Text is measured at the selected font's logical height from
// unhinted design metrics (TFontScale rounding, advances rounded per glyph),
// so measuring gives the same logical widths on every device; only where the
// glyphs land on the device depends on the mapping. Text runs left to right
// on the device. Characters the selected font lacks are measured and drawn
// from a stand-in face (FallbackGlyph.h) at the font's em. Rectangles are
// given by their edges, right and bottom excluded. Main thread only; the
// target and the font store outlive it.
class TDeviceContext {
public:
    // Text alignment flags, with the values callers were written for.
    static constexpr uint32_t AlignNoUpdateCP = TextAlign::NoUpdateCP, AlignUpdateCP = TextAlign::UpdateCP;
    static constexpr uint32_t AlignLeft = TextAlign::Left, AlignRight = TextAlign::Right;
    static constexpr uint32_t AlignCenter = TextAlign::Center;
    static constexpr uint32_t AlignTop = TextAlign::Top, AlignBottom = TextAlign::Bottom;
    static constexpr uint32_t AlignBaseline = TextAlign::Baseline;

    enum class TBkMode { Transparent, Opaque };

    TDeviceContext(TDrawTarget& target, TFontStore& fonts);
    ~TDeviceContext();  // draws a run still held for joining
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // While one lives, glyph runs (GlyphOut) that follow one another with
    // nothing else drawn between, transparent, undecorated, in one font,
    // colour and baseline, reach the target as one run: each glyph at the
    // device place it would have had alone, in the same order, so the
    // pixels and the recorded places stay as they were. The run is held
    // until something else is drawn, the clip changes, the ink changes or
    // the last scope ends. Scopes nest. On targets that make pixels, runs
    // of different inks are joined too where their pixels cannot meet.
    class TGlyphJoin {
    public:
        explicit TGlyphJoin(TDeviceContext& dc);
        ~TGlyphJoin();
        TGlyphJoin(const TGlyphJoin&) = delete;
        TGlyphJoin& operator=(const TGlyphJoin&) = delete;

    private:
        TDeviceContext& FDC;
    };

    // Mapping.
    const TDeviceMapping& Mapping() const { return FState.mapping; }
    int32_t DpiX() const { return FState.mapping.LogPixelsX(); }
    int32_t DpiY() const { return FState.mapping.LogPixelsY(); }
    void SetMapMode(TMappingMode mode) { FState.mapping.SetMapMode(mode); }
    bool SetWindowExt(int32_t cx, int32_t cy) { return FState.mapping.SetWindowExt(cx, cy); }
    bool SetViewportExt(int32_t cx, int32_t cy) { return FState.mapping.SetViewportExt(cx, cy); }
    void SetWindowOrg(int32_t x, int32_t y) { FState.mapping.SetWindowOrg(x, y); }
    void SetViewportOrg(int32_t x, int32_t y) { FState.mapping.SetViewportOrg(x, y); }
    // Takes a mapping prepared elsewhere (SetupDC and a window's set-up),
    // with its background mode and text alignment.
    void SetMapping(const TDeviceMapping& mapping);
    QPoint LPtoDP(QPoint logical) const { return FState.mapping.LPtoDP(logical); }
    QPoint DPtoLP(QPoint device) const { return FState.mapping.DPtoLP(device); }

    // Saved states: SaveDC gives the new depth (1 for the first save);
    // RestoreDC goes back to a depth (> 0) or that many saves back (< 0) and
    // drops the saves above it; false, and nothing changes, when there is no
    // such save.
    int32_t SaveDC();
    bool RestoreDC(int32_t level);

    // Attributes; each setter gives the previous value.
    TColorRef SetTextColor(TColorRef color);
    TColorRef TextColor() const { return FState.textColor; }
    TColorRef SetBkColor(TColorRef color);
    TColorRef BkColor() const { return FState.bkColor; }
    TBkMode SetBkMode(TBkMode mode);
    TBkMode BkMode() const { return FState.bkMode; }
    uint32_t SetTextAlign(uint32_t flags);
    uint32_t TextAlign() const { return FState.textAlign; }
    int32_t SetTextCharacterExtra(int32_t extra);  // logical units after every character
    int32_t TextCharacterExtra() const { return FState.charExtra; }
    QPoint MoveTo(int32_t x, int32_t y);
    QPoint CurrentPosition() const { return FState.position; }
    TPen SelectPen(const TPen& pen);
    const TPen& Pen() const { return FState.pen; }
    TBrush SelectBrush(const TBrush& brush);
    const TBrush& Brush() const { return FState.brush; }
    TFontKey SelectFont(const TFontKey& font);  // height in logical units
    const TFontKey& Font() const { return FState.font; }

    // Clip, in logical units when set; kept in device pixels.
    void SelectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void IntersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void RemoveClip();
    std::optional<QRect> DeviceClip() const { return FState.clip; }

    // Drawing.
    void LineTo(int32_t x, int32_t y);
    void Polyline(const std::vector<QPoint>& points);
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, const TBrush& brush);
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);  // pen outline, brush inside
    // A picture stretched into the rectangle; its Logical and Device are set here.
    void DrawPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, TPictureRun picture);
    // Text at (x, y), or at the current position with AlignUpdateCP, which
    // then moves past it (left alignment) or before it (right alignment).
    // Throws EFontError when no font can be found.
    void TextOut(int32_t x, int32_t y, const QString& text);
    // TextOut that hands back the run as drawn, to be drawn again later.
    TTextRun TextOutRun(int32_t x, int32_t y, const QString& text);
    // A run handed back by TextOutRun drawn once more, transparent, in the
    // colour given: what that draw would give, without measuring anew.
    void RedrawTransparent(TTextRun& run, TColorRef colour);
    // Text measured in the selected font as TextOutRun measures it, its
    // glyphs, logical advances and text appended to run, to be drawn later
    // with TextOutPlaced; gives the text's advance.
    int32_t AppendText(TTextRun& run, const QString& text) const;
    // A run made with AppendText, each glyph at its own logical x (xs, one
    // per glyph, not decreasing) on the baseline y, drawn as one run in the
    // selected font, colours and background mode: its cell reaches from the
    // first x to the furthest glyph end. Aligned like text; gives the run as
    // drawn, its advances then the steps from glyph to glyph.
    TTextRun TextOutPlaced(int32_t y, TTextRun run, const std::vector<int32_t>& xs);
    // Glyphs of the selected font with the given logical advances (the
    // font's own where none is given), aligned and advancing like text.
    void GlyphOut(int32_t x, int32_t y, const std::vector<uint32_t>& glyphs,
                  const std::vector<int32_t>& advances = {});
    // Whether the target keeps the text glyphs stand for (see
    // TDrawTarget::BeginActualText); only then are spans worth marking.
    bool KeepsActualText() const { return FTarget.KeepsActualText(); }
    // The glyphs drawn until EndActualText stand for text as a whole. What
    // is held is drawn first, and runs inside the span are not joined with
    // runs outside it.
    void BeginActualText(const QString& text);
    void EndActualText();

    // What reaches the target from BeginCapture to EndCapture, kept to be
    // drawn again: EndCapture draws what is held and gives the text runs as
    // they went to the target, or nothing when anything else was drawn or
    // the clip changed meanwhile. DrawAgain draws them once more exactly so.
    void BeginCapture();
    std::optional<std::vector<TTextRun>> EndCapture();
    void DrawAgain(const std::vector<TTextRun>& runs);

    // Measuring at the selected font's height, logical units.
    const TFontFace& FontFace() const;
    TTextMetrics TextMetrics() const;
    int32_t TextExtent(const QString& text) const;
    TAbcWidths CharAbc(char32_t c) const;

private:
    struct TState {
        TDeviceMapping mapping{96, 96};
        TColorRef textColor = 0;
        TColorRef bkColor = 0xFFFFFF;
        TBkMode bkMode = TBkMode::Opaque;
        uint32_t textAlign = AlignLeft | AlignTop | AlignNoUpdateCP;
        int32_t charExtra = 0;
        QPoint position;
        TPen pen;
        TBrush brush;
        TFontKey font;
        std::optional<QRect> clip;  // device pixels
    };

    // The last font looked up, with its face and file: the runs of a line
    // ask for the same font again and again. Faces live as long as the
    // store.
    struct TFaceMemo {
        TFontKey Key;
        const TFontFace* Face = nullptr;
        TResolvedFont Resolved;
        TTextMetrics Metrics;  // at the key's height
        QString StyleName;     // the face's, read once: every run carries it
    };
    const TFaceMemo& FaceOf(const TFontKey& key) const;
    uint32_t GlyphOf(const TFontFace& face, char32_t c) const;
    int32_t GlyphAdvance(uint32_t glyph, const TFontFace& face, const TFontScale& scale) const;
    static TFontScale FallbackScale(const TFontFace& standIn, const TFontScale& own);
    std::vector<TTextRun> SplitByFace(const TTextRun& run) const;

    TFontScale Scale() const;
    QRect DeviceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    void ChangeClip(TClipOperation operation, const QRect& logical, std::optional<QRect> device);
    TTextRun EmitRun(int32_t x, int32_t y, TTextRun run);
    // The run placed by the text alignment, with its device form; moves
    // the current position.
    TTextRun PlaceRun(int32_t x, int32_t y, TTextRun run);
    // The target, once a held run has gone to it: every primitive but a
    // joined glyph run reaches the target through here, so nothing is
    // drawn out of order.
    TDrawTarget& Target();
    void Join(TTextRun run);
    void DrawHeld();
    void DrawRun(const TTextRun& run);  // to the target, and to the capture

    TDrawTarget& FTarget;
    TFontStore& FFonts;
    TState FState;
    std::vector<TState> FSaved;
    mutable TFaceMemo FFaceMemo;
    int32_t FJoinDepth = 0;  // live TGlyphJoin scopes
    bool FInActualText = false;
    TGlyphRunJoiner FJoiner;  // glyph runs joined so far, not yet drawn
    struct TCapture {
        std::vector<TTextRun> Runs;
        bool Spoiled = false;  // something else than text reached the target
    };
    std::optional<TCapture> FCapture;
};
