#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/markup/TTextFlags.h"
#include "layout/classic/TClassicGlyphRun.h"
#include "document/text/markup/TQRXObjRef.h"
#include "layout/TLaidOutLine.h"
#include "layout/TLinePositions.h"
#include "platform/draw/TDrawObjects.h"
#include "platform/draw/TDrawTarget.h"
#include "platform/fonts/TFontKey.h"

#include <QString>
#include <cstdint>
#include <vector>

class TDateiFormatBasic;
class TDCFile;
class TDeviceContext;
struct TGlobalDrawObjects;
struct TLayoutPreferences;

// Where a laid-out line stands, fine units: its band from Top, Height high
// with its baseline Descent above the bottom; the band's left and right
// edges; the paragraph area's left edge, from which the tab gaps count;
// the line's start x;
// the absolute line spacing that scales underlines (0: the line's height);
// how far the fonts on the line reach up and down.
struct TLineBox {
    int32_t Top = 0;
    int32_t Height = 0;
    int32_t Descent = 0;
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t AreaLeft = 0;
    int32_t X0 = 0;  // the line's start
    int32_t Zeile = 0;
    TLineReach Reach;  // of the fonts on the line, from the baseline
};

// What the line did besides its elements: a section tag passed, the
// paragraph it ends, and the text positions it covers.
struct TLineEvents {
    bool Section = false;
    bool EndsParagraph = false;
    int32_t StartPos = 0;
    int32_t EndPos = 0;
};

// The drawing half of the classic engine: draws one laid-out line, element
// by element at the x its layout placed it (justification and right-to-left
// mirroring already applied), on the device context in logical units
// (1/100 mm): left-to-right characters of one font, colour and baseline go
// to the device together as one glyph run, each glyph at its own x; fonts at
// their sizes and shifts, text and area colours, backgrounds and gap fills
// on screen, the overlap redraw, object frames, the drop capital, underline
// runs, tab fills, bar tabs, break and page marks. Caret entries stay the layout's. One object
// per line.
class TClassicLineDrawer {
public:
    TClassicLineDrawer(TDeviceContext& dc, TDCFile& file, TDateiFormatBasic& format, const TAbsatz& absatz,
                       int32_t modus, uint32_t flags);

    void DrawLineClass(const TLinePositions& placed, const TLaidOutLine& laid, const TLineBox& box,
                       const TLineEvents& events);
    // Selects the font of an area kind and font position at a size
    // percentage, with modifier (may be nullptr) over it; sets the baseline
    // of the following characters.
    void SelectDrawFont(uint8_t areaKind, int32_t fontPos, int32_t proz, const TSchrift* modifier);

private:
    struct TUnderlineRun {
        bool Open = false;
        int32_t Kind = -1, Offset = 0;
        TColorRef Colour = 0;
        bool Caps = false, Spacing = false;
        int32_t X1 = 0, X2 = 0;  // empty while X2 <= X1
    };
    struct TPrevious {
        bool Valid = false;
        TTextRun Run;  // as drawn
        TColorRef Colour = 0;
    };

    void PrepareLine(const TLineBox& box);
    void FillOutsideReach();
    bool ClipToLine();
    void DrawElement(const TLinePositions& placed, size_t& i, const TLaidOutLine& laid);
    void ChangeAreas(int32_t flags);
    void ChangeFont(const TPrintChar& e);
    void DrawCharacter(const QString& text, int32_t x, bool rightToLeft);
    int32_t AddToRun(const QString& text, int32_t x);
    int32_t DrawAlone(const QString& text, int32_t x, bool rightToLeft, bool overlaps);
    void FlushRun();
    TTextRun DrawText(int32_t x, const QString& text, bool transparent);
    void RedrawPrevious();
    void FillGap(int32_t x);
    void DrawObject(const TPrintChar& e, bool rightToLeft);
    void DrawObjectFrame(TQRXObjRef ref, int32_t x);
    void DrawField(const TPrintChar& e, bool rightToLeft);
    void DrawDropCapital(const TPrintChar& e, const TDropCapGlyph& drop);
    void FillRunBackground(const TLinePositions& placed, size_t start);
    void CheckUnderlineRun();
    void CloseUnderlineRun();
    void DrawTabFills(const TLaidOutLine& laid);
    void DrawBarTabs();
    void DrawMarks(const TLineEvents& events);
    void UpdateColours();
    bool Screen() const;
    bool Opaque() const;
    int32_t UnderlineSize() const;
    int32_t Lu(int32_t fine) const;

    TDeviceContext& FDC;
    TDCFile& FFile;
    TDateiFormatBasic& FFormat;
    const TAbsatz& FAbsatz;
    const TLayoutPreferences& FPrefs;
    const TGlobalDrawObjects& FGlobals;
    int32_t FModus = 0;
    uint32_t FFlags = 0;
    TSchrift FParaSchrift;  // complete
    TLineBox FBox;
    // Logical units.
    int32_t FTop = 0, FBottom = 0, FLineBaseline = 0, FBaseline = 0;
    int32_t FCursor = 0;
    // State of the element loop.
    TTextFlags FAreas;
    int32_t FFontPos = -1, FProz = 100;
    TSchrift FSchrift;
    TColorRef FBk = 0xFFFFFF, FText = 0;
    bool FBkMarked = false, FControlColour = false, FAfterCombining = false;
    int32_t FLastHidden = 0;  // the tag position of the last hidden item
    // The open right-to-left run: the leftmost x drawn in it so far and its
    // right end (logical units).
    int32_t FRunLeft = 0, FRunRight = 0;
    TUnderlineRun FRun;
    TClassicGlyphRun FGlyphs;  // characters not yet drawn
    TPrevious FPrevious;
};
