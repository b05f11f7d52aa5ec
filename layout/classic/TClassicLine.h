#pragma once

#include "core/format/TAbsatz.h"
#include "core/sections/TChapter.h"
#include "core/format/TSchrift.h"
#include "core/markup/TTextFlags.h"
#include "layout/PrintLine.h"
#include "layout/TLaidOutLine.h"
#include "layout/TLinePositions.h"
#include "layout/TPrintChar.h"
#include "core/text/Utf8.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

struct TAbcWidths;
class TDesignSchrift;
class THeaderRefs;
class TFontStore;
struct TLayoutPreferences;

// The classic line engine: reads a part's marked-up text byte by byte from
// a running position, measures with design-size metrics, keeps the last
// break opportunity in a saved copy of the line record and ends the line
// when its width is used up, at a paragraph end or a forced break; then
// aligns it. One object per line; it reads the part and writes TS, Result,
// the caret entries and the laid-out elements, and with positions hands the
// line to TClassicLineDrawer.
//
// Frames: PBreite and element X count from the line's start (EffLinks);
// EffLinks, EffRechts, tab stops and tab entries from the paragraph area's
// left edge; all in fine units.
class TClassicLine {
public:
    static constexpr int32_t BufferSize = 1024;  // elements
    static constexpr int32_t FullAt = 1004;      // a line ends at this many elements

    TClassicLine(TDeviceContext& dc, TDCFile& f, TDateiFormatBasic& format, const TAbsatz& defAbsatz,
                 TTextStatus& ts, int32_t width, int32_t modus, int32_t xOffset, uint32_t flags,
                 THeaderRefs& headerRefs);
    ~TClassicLine();
    void Run(TCaretZeile* caret, TLineResult& result, TLaidOutLine* laid);
    // After Run: the line's paragraph format and the space before it.
    const TAbsatz& LineAbsatz() const { return FAbsatz; }
    int32_t LineSpaceBefore() const { return SpaceBefore(); }

private:
    struct TTabInForce {
        int32_t X = 0;  // the stop, from EffLinks
        char T = 0;     // 0: none
        char16_t Fill = 0;
        int32_t GlyphIndex = 0;  // the tab's glyph element
    };

    // A character a right-to-left pair changed ahead of the reading: the
    // position of its last byte and what it becomes.
    struct TReplacement {
        int32_t Pos = -1;
        char32_t Ch = 0;
    };

    // The line record but its elements.
    struct TLocalFields {
        int32_t nTxt = 0;
        int32_t PBreite = 0, UBreite = 0, lBreakUBreiteNonHyph = 0;
        int32_t EffLinks = 0, EffRechts = 0;
        int32_t abcA = 0, abcC = 0;
        int32_t MaxOben = 0, MaxUnten = 0;
        // The smallest ascent (without and with the internal leading) and
        // descent of the fonts whose characters are on the line, for the
        // drawer's background bands; INT32_MAX while none set them. The
        // tallest ascent with its leading tells the drawer that a cell
        // reaches above the line.
        int32_t minAscent = INT32_MAX, minAscentPlusLeading = INT32_MAX, minDescent = INT32_MAX;
        int32_t MaxAscentPlusLeading = 0;
        int32_t nSpaces = 0, nChars = 0, nExtSpaces = 0, nTabs = 0;
        bool NoUmbruch = true, FirstChar = true, NeueSchriftHoehe = true;
        bool NextAbsatz = false, Abschnitt = false, HasUmbruchChar = false, HasDrop = false;
        TPrintChar UmbruchChar;
        // Tabs.
        int32_t TabNTxt = 1, lTabNTxt = 1, TabUPBreite = 0;
        TTabInForce Tab;
        std::vector<TTabEntry> Tabs;
        // The last non-space character: its element and the x after it.
        int32_t LastABCC = 0, LastABCC1 = 0;
        int32_t LastA = 0, LastB = 0, LastC = 0;  // widths of the last character
        char32_t KernPrev = 0;                    // 0 unless a character was the last element
        // Right-to-left run: the index of its start element, -1 when none.
        int32_t nRTL = -1;
        // 1 while the open run waits for its first character, 2 once that
        // character was pulled back; 0 outside runs.
        int32_t ErstesRTL = 0;
        bool RunAtLineStart = false;  // the line began inside a right-to-left run
        bool LTRBeginn = false;       // a left-to-right character followed that run
        bool HasDiacritics = false;   // a character with a negative A width was set
        // Drop capital made on this line, or the "drop" command's depth.
        int32_t DropCapX = 0, DropCapY = 0;
        TDropCapGlyph DropCapGlyph;
        bool DropCommand = false;
        int32_t DropCommandY = 0;
        // Reading state: restored with the record at a break.
        int32_t Pos = 0;
        QByteArray Pending;  // plain UTF-8 text read before the part goes on
        TTextFlags Flg;
        int32_t PosLastSchr = -1, PosBerSchr = -1;
        int32_t Kapitel2 = 0;
        int32_t nKZeile = 0;
        TChapter Chapter;
        bool ChapterRead = false;
        bool CommandHidden = false;
        int32_t FontProz = 100;  // small-capitals size
        int32_t FirstInner = -1, FirstOuter = -1;
        TReplacement Replaced;
    };

    // The line record; a copy of it is kept at the last break opportunity,
    // taken at every opportunity. Elements past nTxt are never read (each
    // is written whole as nTxt reaches it), so a copy takes only those up
    // to nTxt: the whole buffer made each copy cost as much as a line.
    struct TLocalStatus : TLocalFields {
        std::array<TPrintChar, BufferSize + 1> Txt{};  // 1-based

        TLocalStatus() = default;
        TLocalStatus(const TLocalStatus&) = delete;
        TLocalStatus& operator=(const TLocalStatus& other)
        {
            TLocalFields::operator=(other);
            std::copy_n(other.Txt.begin(), size_t(other.nTxt) + 1, Txt.begin());
            return *this;
        }
    };

    // Set-up.
    void ReadParagraphFormat(int32_t pos);
    void SkipMarginAtStart();
    void StartLine();
    void SelectFont(int32_t posSchr);
    void LoadFont();
    void FollowRightToLeft();
    const TDesignSchrift& Font() const { return *FFont; }
    int32_t LineWidth() const { return FR->EffRechts - FR->EffLinks; }

    // Reading.
    int32_t PartEnd() const { return FPosLast - 5; }
    uint8_t Byte(int32_t p);
    void ProcessByte();
    void ProcessPending();
    void ProcessEscape();
    void ProcessAreaOpening(uint8_t letter);
    void ProcessAreaClosing(uint8_t letter);
    void ProcessMarginOpening(uint8_t letter);
    void ProcessMarginClosing(uint8_t kind);
    void ProcessChapter();
    void ProcessObject(uint8_t letter);
    void ProcessSpace();
    void ProcessTab();
    void ProcessParagraphEnd(int32_t length, bool paragraph);
    void ProcessCharacter();
    void ProcessSpecial(char32_t c, int32_t last);
    void ProcessDecoded(char32_t c, int32_t last);
    TUtf8Char DecodeAt(int32_t p);
    // Right-to-left glyph choice.
    char32_t ChooseRightToLeftGlyph(char32_t c, int32_t& last);
    bool PeekChar(int32_t p, char32_t& c, int32_t& length);
    char32_t ComposeHebrewAhead(char32_t c, int32_t& last);
    static bool StandsForSame(char32_t letter, char32_t point, char32_t form);
    char32_t ReplacePairAhead(char32_t c);
    void ProcessVisible(char32_t c, int32_t last);
    bool MakeDropCapital(char32_t c, int32_t last);
    char32_t ApplyCapitals(char32_t c);
    void ProcessCommand();
    bool SkipsHidden();
    void SkipPast(const char* closing, bool toPartEndWhenMissing);
    void SkipToParamsEnd();
    void PushArea(uint8_t kind);
    void PopArea(uint8_t kind);

    // Elements.
    TPrintChar& AddElement(uint16_t ch, int32_t f, int32_t w);
    void AddControl(uint16_t code, char16_t glyph, int32_t f);
    bool ShowsControls() const
    {
        return FModus == Ansicht::Edit && (FFlags & PrintFlags::ShowControls) != 0;
    }
    void PutChar(char32_t c, int32_t f, int32_t fixedWidth = -1);
    void PutCombining(char32_t c, int32_t f);
    int32_t HangingWidth(char32_t c) const;
    // byCharacter: a character sets the minima too; an empty line's
    // height does not.
    void UpdateLineMetrics(bool byCharacter = true);
    void PullBackRunStart(const TAbcWidths& abc, int32_t elements);
    void SetBreak(int32_t after, uint32_t breakFlags);
    void ReportHyphenationCandidate();
    void TryAutoHyphenation(int32_t last);

    // Tabs.
    TTabInForce ChooseTabStop(int32_t x) const;
    void FinishTab();
    void CloseTabGap(TTabEntry& entry, int32_t glyphIndex);

    // Line end.
    void EndLine(TCaretZeile* caret, TLineResult& result, TLaidOutLine* laid);
    void CutAtBreak();
    void LineHeight(int32_t& height, int32_t& descent) const;
    int32_t StartX(int32_t& room) const;
    char EffectiveAlignment() const;
    TJustification Align(int32_t& x0, int32_t room) const;
    void KeepOverhangs(int32_t& x0);
    void PlaceDropCommand(const TLinePositions& placed, int32_t xMargin);
    void FillCaret(const TLinePositions& placed, TCaretZeile& caret) const;
    void RestoreBreak();
    void TrimTrailing();
    void CloseRightToLeft();
    int32_t SpaceBefore() const;
    int32_t SpaceAfter() const;
    void WriteBack(int32_t height, int32_t descent);
    void DrawLine(const TLinePositions& placed, const TLaidOutLine& line, int32_t xMargin, int32_t height,
                  int32_t descent);

    void InsertHeaderReference(int32_t pos);
    bool ProcessPendingMarkup();

    // The width of the object whose tag starts at pos; its height joins
    // the line's.
    int32_t MeasureObject(int32_t pos);
    // The same for a graphic field ("{T" at pos).
    int32_t MeasureGraphicField(int32_t pos);
    // Whether the installed fields make the "{T" at pos a graphic field.
    bool IsGraphicField(int32_t pos) const;

    TDeviceContext& FDC;
    TDCFile& FFile;
    TDateiFormatBasic& FFormat;
    TTextStatus& FTS;
    TFontStore& FFonts;
    const TLayoutPreferences& FPrefs;
    const TAbsatz& FDefAbsatz;
    THeaderRefs& FHeaderRefs;
    TAbsatz FAbsatz;           // the paragraph's format over the part's
    TAbsatzTeil& FPara;        // FAbsatz.A[0]
    TSchrift FParaSchrift;     // complete
    int32_t FWidth = 0;
    int32_t FModus = 0;
    int32_t FXOffset = 0;
    uint32_t FFlags = 0;
    int32_t FPosLast = 0;
    int32_t FStartPos = 0;
    bool FStartsParagraph = false;
    int32_t FParagraphPos = 0;  // where the paragraph format was read
    int32_t FDropCapYIn = 0;
    bool FCaretWanted = false;  // caret entries are collected: folded points get markers
    TSchrift FSchrift;
    std::unique_ptr<TDesignSchrift> FFont;  // loaded with the current format
    std::unique_ptr<TLocalStatus> FR;      // the line
    std::unique_ptr<TLocalStatus> FSaved;  // at the last break opportunity
    int32_t FMaxUmbruch = 0;
    int32_t FMaxUmbruchWidth = 0;
};
