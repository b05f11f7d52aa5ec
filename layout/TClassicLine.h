#pragma once

#include "core/TAbsatz.h"
#include "core/TSchrift.h"
#include "core/TTextFlags.h"
#include "layout/PrintLine.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

class TDesignSchrift;
class TFontStore;

// One laid-out item of a line. Ch is a UTF-16 unit (32 and above) or an
// element code below 32; X its start from the line's start and W its
// advance, in fine units; F a text position or a parameter, by code.
struct TPrintChar {
    int32_t X = 0;
    int32_t F = 0;
    uint16_t Ch = 0;
    int32_t W = 0;
};

// Element codes below 32.
namespace ElementCode {
constexpr uint16_t Nothing = 0, Areas = 1, Object = 8, Tab = 9, LineEnd = 13, ExpandingSpace = 14;
constexpr uint16_t Hidden = 16, Mark = 17, FontChange = 18, Field = 23, FixedSpace = 31;
}  // namespace ElementCode

// The classic line engine: reads a part's marked-up text byte by byte from
// a running position, measures with design-size metrics, keeps the last
// break opportunity in a saved copy of the line record and ends the line
// when its width is used up, at a paragraph end or a forced break. One
// object per line; it reads the part and writes TS, Result and the caret
// entries, and draws nothing.
class TClassicLine {
public:
    static constexpr int32_t BufferSize = 1024;  // elements
    static constexpr int32_t FullAt = 1004;      // a line ends at this many elements

    TClassicLine(TDeviceContext& dc, TDCFile& f, TDateiFormatBasic& format, const TAbsatz& defAbsatz,
                 TTextStatus& ts, int32_t width, int32_t modus, uint32_t flags);
    ~TClassicLine();
    void Run(TCaretZeile* caret, TLineResult& result);

private:
    // The line record; a copy of it is kept at the last break opportunity.
    struct TLocalStatus {
        std::array<TPrintChar, BufferSize + 1> Txt{};  // 1-based
        int32_t nTxt = 0;
        int32_t PBreite = 0, UBreite = 0, lBreakUBreiteNonHyph = 0;
        int32_t abcA = 0, abcC = 0;
        int32_t MaxOben = 0, MaxUnten = 0;
        int32_t nSpaces = 0, nChars = 0, nExtSpaces = 0;
        bool NoUmbruch = true, FirstChar = true, NeueSchriftHoehe = true;
        bool NextAbsatz = false, Abschnitt = false, HasUmbruchChar = false;
        TPrintChar UmbruchChar;
        // Reading state: restored with the record at a break.
        int32_t Pos = 0;
        TTextFlags Flg;
        int32_t PosLastSchr = -1;
        int32_t Kapitel2 = 0;
        int32_t nKZeile = 0;
        bool CommandHidden = false;
    };

    // Set-up.
    void ReadParagraphFormat();
    void StartLine();
    void SelectFont(int32_t posSchr);
    const TDesignSchrift& Font() const { return *FFont; }

    // Reading.
    int32_t PartEnd() const { return FPosLast - 5; }
    uint8_t Byte(int32_t p);
    void ProcessByte();
    void ProcessEscape();
    void ProcessAreaOpening(uint8_t letter);
    void ProcessAreaClosing(uint8_t letter);
    void ProcessSpace();
    void ProcessParagraphEnd(int32_t length, bool paragraph);
    void ProcessCharacter();
    void ProcessSpecial(char32_t c, int32_t last);
    void ProcessVisible(char32_t c, int32_t last);
    void ProcessCommand();
    bool SkipsHidden();
    void SkipPast(const char* closing, bool toPartEndWhenMissing);
    void SkipToParamsEnd();
    void PushArea(uint8_t kind);
    void PopArea(uint8_t kind);

    // Elements.
    TPrintChar& AddElement(uint16_t ch, int32_t f, int32_t w);
    void PutChar(char32_t c, int32_t f, int32_t fixedWidth = -1);
    void PutUnit(char16_t unit, int32_t f, int32_t roomWidth, int32_t advance);
    void UpdateLineMetrics();
    void SetBreak(int32_t after, uint32_t breakFlags);
    void ReportHyphenationCandidate();

    // Line end.
    void EndLine(TCaretZeile* caret, TLineResult& result);
    void RestoreBreak();
    int32_t SpaceBefore() const;
    int32_t SpaceAfter() const;
    void FillCaret(TCaretZeile& caret) const;

    // Seams of services not built yet; each has null behaviour.
    void TryAutoHyphenation(int32_t pos);
    void InsertHeaderReference(int32_t pos);
    void RecordMarginArea(int32_t pos);

    TDeviceContext& FDC;
    TDCFile& FFile;
    TDateiFormatBasic& FFormat;
    TTextStatus& FTS;
    TFontStore& FFonts;
    TAbsatz FAbsatz;           // the paragraph's format over the part's
    TAbsatzTeil& FPara;        // FAbsatz.A[0]
    TSchrift FParaSchrift;     // complete
    int32_t FWidth = 0;
    int32_t FModus = 0;
    uint32_t FFlags = 0;
    int32_t FPosLast = 0;
    int32_t FStartPos = 0;
    bool FStartsParagraph = false;
    TSchrift FSchrift;
    const TDesignSchrift* FFont = nullptr;  // owned by FFontCache
    std::map<int32_t, std::unique_ptr<TDesignSchrift>> FFontCache;  // by font position
    std::unique_ptr<TLocalStatus> FR;      // the line
    std::unique_ptr<TLocalStatus> FSaved;  // at the last break opportunity
    int32_t FMaxUmbruch = 0;
    int32_t FMaxUmbruchWidth = 0;
    int32_t FFirstMargin = -1;
};
