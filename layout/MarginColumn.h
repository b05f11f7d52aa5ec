#pragma once

#include <cstdint>

class TDateiFormatBasic;
class TDCFile;
class TDeviceContext;
struct TAbsatzTeil;
struct TLineNumbers;
struct TTextStatus;

// Where the line printed beside stands: its top (fine units, before the
// space before it), the space before it, and its absolute line spacing
// (fine units), by which notes and numbers settle near its baseline.
struct TMarginLine {
    int32_t Top = 0;
    int32_t SpaceBefore = 0;
    int32_t Zeile = 0;
};

// Prints, outside the edit view, the margin notes of one side (Letter "I"
// or "O") whose areas begin between MarginStart (-1: none) and EndPos, and
// that side's line number, beside the line TS describes: notes of one
// column are set as one block with their separators, ordered by their
// hierarchy; the number is given when due and its column is free, or on
// one of the following Shift lines. MarginTeil is the side's part of the
// line's paragraph format; LineNumbers the document's numbering of that
// side (nullptr: none). Advances TS.MrgI or TS.MrgO in device output.
void PrintMarginColumn(TDeviceContext& DC, TDCFile& F, int32_t MarginStart, int32_t EndPos, char Letter,
                       TDateiFormatBasic& Format, const TAbsatzTeil& MarginTeil, TTextStatus& TS,
                       int32_t AnsichtModus, int32_t XOffset, uint32_t Flags, const TMarginLine& Line,
                       const TLineNumbers* LineNumbers);
