#pragma once

#include <cstdint>

class TCaretZeile;
class TDateiFormatBasic;
class TDCFile;
class TDeviceContext;
class THeaderRefs;
struct TAbsatz;
struct TLineResult;
struct TTextStatus;

// The shaping line engine: lays out (and with flag 2 draws) one line of F
// from TS.ActPos with shaped runs, exactly as PrintLine does with the
// classic engine. Flags is read and written: bit 4 (16) comes back set
// when the line was hyphenated automatically. HeaderRefs must not be null.
void PrintLineEx(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format, const TAbsatz& DefAbsatz,
                 TTextStatus& TS, int32_t Width, int32_t AnsichtModus, int32_t X, TCaretZeile* CaretZeile,
                 uint32_t& Flags, THeaderRefs& HeaderRefs, TLineResult& Result);
