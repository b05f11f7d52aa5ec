#pragma once

#include <cstdint>

class TDCFile;
class TDeviceContext;
struct TAbsatzTeil;
struct TSchrift;

// What stands beside and under a line besides its text: tab fills, bar
// tabs, break marks and the made-up page mark. Logical units.

// Repeats the fill character between x1 and x2 (either order) on baseline
// Y, transparently in the format's colour, at every multiple of its width
// (at least 1 pt), so that fills of different lines share one grid.
void DrawTabFill(TDeviceContext& DC, const TSchrift& Schrift, int32_t x1, int32_t x2, int32_t Y, char16_t Fill,
                 int32_t AnsichtModus);

// A black vertical line: a tab stop of kind "V".
void DrawVLine(TDeviceContext& DC, int32_t X, int32_t Y1, int32_t Y2);

// The screen marks under a paragraph's last line: page break (dash-dot-dot)
// and column break (dash-dot) at Y + 1 mm, a section tag on the line
// (dashed) at Y + 2 mm.
void DrawBreakMarks(TDeviceContext& DC, bool Section, const TAbsatzTeil& AbsatzTeil, bool EndsParagraph,
                    int32_t x1, int32_t x2, int32_t Y);

// The made-up view's mark where a page starts on the line that starts at
// Pos: a dotted line and the new page's number right-aligned 0.5 mm left
// of x1. Only with "MadeUpPageNumbers", for the main text, when the
// document has page-break data.
void DrawMadeUpPageMark(TDeviceContext& DC, TDCFile& F, int32_t Pos, int32_t x1, int32_t x2, int32_t Y);
