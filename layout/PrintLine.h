#pragma once

#include <cstdint>

class TCaretZeile;
class TDateiFormatBasic;
class TDCFile;
class TDeviceContext;
class THeaderRefs;
struct TAbsatz;
struct TLaidOutLine;
struct TTextStatus;

// Height of one laid-out line in fine units (1/10000 mm): H the whole line
// with the room added around it, Descent the part below the baseline.
struct TLineResult {
    int32_t H = 0;
    int32_t Descent = 0;
};

// View modes of PrintLine (AnsichtModus).
namespace Ansicht {
constexpr int32_t Edit = 0, MadeUp = 1, Printer = 2, Preview = 4, HyphPreview = 6;
inline bool IsDeviceOutput(int32_t modus) { return modus != Edit && modus != MadeUp; }
}  // namespace Ansicht

// Flags of PrintLine.
namespace PrintFlags {
constexpr uint32_t ShowControls = 1, Position = 2, ReportHyphenation = 4, MarginColumn = 8;
constexpr uint32_t ParagraphAreas = 32, Transparent = 64, NoMarginTexts = 128;
}  // namespace PrintFlags

// Lays out one line of the part F from TS.ActPos and leaves TS at the start
// of the next line. Width is the edit view's line width in fine units (the
// other views take the paragraph's width). HeaderRefs resolves running-header
// fields; nullptr takes the global one.
// Callers loop until TS.ActPos passes F.PosLast() - 5. Laid, when given,
// receives the line's elements at their final places.
void PrintLine(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
               TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t XOffset,
               TCaretZeile* CaretZeile, uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result,
               TLaidOutLine* Laid = nullptr);

// Whether the command area around Pos is shown in the edit view: the
// command whose "{Q\" lies last at or before Pos, by the class its name's
// first letter selects.
bool IsCommandShown(TDCFile& F, int32_t Pos);

// Quotation marks that hang into the left margin in Greek-poetry paragraphs.
bool IsHangingQuote(char32_t Ch);
// The plain capital of a Greek capital with breathing or accent (whose
// diacritic hangs into the margin there); 0 for any other character.
char32_t PlainGreekCapital(char32_t c);
