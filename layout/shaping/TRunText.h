#pragma once

#include "layout/shaping/TChangingParameters.h"
#include "layout/shaping/TOpenTypeString.h"
#include "platform/draw/TDrawObjects.h"

#include <QString>
#include <cstdint>
#include <vector>

class TCaretZeile;
class TDCFileX;
class TDeviceContext;
class TRun;
struct TCommonLineSettings;

// The text of a run as the shaping engine builds it: read from the line's
// reader character by character with the inline markup interpreted, until
// something closes the run or a break may follow. Keeps the document
// position of every UTF-16 unit (a supplementary character gives both of
// its units the same one), the reading state after the text, and the
// character a line-end form appends. Widths are fine units and cached.
class TRunText {
public:
    // The character a line-end form appends: an optional hyphen, its
    // document position and the code point after it.
    struct TUmbruchChar {
        char32_t Ch = 0;
        int32_t Pos = 0;
        char32_t Next = 0;
    };

    TRunText(TRun& ARun, const TChangingParameters& ACP);
    // Each run has one or more: their memory is recycled as the runs' is.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    TChangingParameters& ChangingParameters() { return CP; }
    const TChangingParameters& ChangingParameters() const { return CP; }
    const TOpenTypeString& Text() const { return FText; }
    const std::vector<int32_t>& CaretPositions() const { return CaretPos; }
    const TUmbruchChar& Umbruch() const { return UmbruchChar; }
    bool IsEnde() const { return FIsEnde; }
    void SetIsEnde(bool value);

    int32_t Breite();
    int32_t WeisseBreite();
    int32_t nJust();
    int32_t nArabJust();
    int32_t nChars();
    bool IsExtSpace() const;
    bool IsTab() const;
    bool IsWhiteSpace() const;
    const TOpenTypeString& GetJustText() const;
    int32_t abcAKorrektur();
    int32_t abcCKorrektur();

    void Weiterversuchen();
    void AssignEnde(const TRunText& M);
    bool EndeAnders() const { return UmbruchChar.Ch != 0; }
    void DontPrintLastCharOnEOL();
    bool TrySilbenTrennung(int32_t& MaxAP, int32_t& Zuviel);
    void ApplyHyphenSpelling(char32_t next);
    void CutAtHyphen(int32_t A);
    void AppendHyphen();
    void ResetTo(int32_t A);
    void ReadOnFrom(int32_t A);
    bool ForceFit(int32_t W);
    bool ForceFitHyphen(int32_t W, int32_t& P);
    void GetCaretPoss(TDeviceContext& dc, TCaretZeile& CZ, bool WithFirst, int32_t NextX);
    void ResetCaches();
    // Room for a word read character by character.
    void ReserveForReading();

    // Drawing (TRunTextDrawing.cpp), on the line's device at the run's Left
    // and YPos (logical units); yOben is the line's top.
    void Print(int32_t yOben);
    void DrawBackground();

private:
    // Reading (TRunTextReading.cpp).
    void ReadStep();
    void ReadClosing(uint8_t letter);
    void ReadOpening(uint8_t letter);
    void ReadHidden(uint8_t b);
    void ReadVisible(uint8_t b);
    void ReadEscape(uint8_t letter);
    void ReadMultiByte();
    void ReadCharacter(char32_t c, int32_t extra);
    void ReadLineEnd(uint32_t value, int32_t extra);
    void ReadCommand();
    void ReadObject();
    bool ReadGraphicField();
    void ReadHeaderReference();
    void ReadMargin(uint8_t letter);
    void MarkDropRuns();
    bool AddSpecial(char32_t shown, char32_t code, int32_t width, int32_t extra);
    void AddChar(char32_t c, int32_t extra = 0);
    void EnterArea(uint8_t kind);
    void LeaveArea(uint8_t kind);
    void AreaCheck();
    void SetFont(int32_t A, int32_t B);
    void SkipPast(const char* closing);
    bool RendersCaseItself() const;
    char32_t ApplyCase(char32_t c, bool& close);
    int32_t SpaceWidth() const;
    bool MarksShown() const;
    bool TextEmpty() const { return FText.Len() == 0; }

    // Drawing.
    void DrawText(const TOpenTypeString& s, int32_t x, int32_t y, int32_t yOben);
    void DrawStrikeOutFill(int32_t x, int32_t y, int32_t yOben);
    void DrawObject(int32_t x, int32_t y);
    void DrawObjectFrame(int32_t x, int32_t y);
    void DrawGraphicField(int32_t x, int32_t y);
    TColorRef TextColor() const;

    void AppendCodePoint(char32_t c, int32_t pos);
    void StopsAfterCharacters(TCaretZeile& CZ, int32_t first, int32_t count, const std::vector<int32_t>& positions);
    void CutTo(int32_t units);
    int32_t MeasuredWidth(const TOpenTypeString& s, int32_t flg) const;

    TRun& Run;
    TCommonLineSettings& LS;
    TDCFileX& F;
    bool FIsEnde = false;
    TOpenTypeString FText;
    int32_t FBreite = -1, FnJust = -1, FnArabJust = -1;
    std::vector<int32_t> CaretPos;
    TChangingParameters CP;
    TUmbruchChar UmbruchChar;
    char32_t LastWC = 0;
    enum class TSpanField : uint8_t { None, Last, Ber } ActPosSchrift = TSpanField::None;
    bool FBreak = false;  // a line break may follow what was read
};
