#pragma once

#include <cstdint>

class TDateiFormatBasic;
class TDCFile;
class TDeviceContext;
struct TAbsatz;
struct TMarginLine;
struct TTextStatus;

// What both line engines do beside a line outside the edit view: the line
// counters a margin numbering setting takes back, and the margin columns.

// A margin-number lines setting of 5 (inner part first, else outer) keeps
// the line out of the chapter count, 6 out of every count: the caller has
// counted it, so the counts go back.
void UncountLine(const TAbsatz& absatz, TTextStatus& TS);

// The inner margin column, then the outer one, beside the line ending at
// TS.ActPos - 1; FirstInner and FirstOuter are the first margin areas met
// in the line (-1 none).
void PrintMarginColumns(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& absatz,
                        TTextStatus& TS, int32_t AnsichtModus, int32_t XOffset, uint32_t Flags,
                        const TMarginLine& line, int32_t FirstInner, int32_t FirstOuter);
