#pragma once

#include "document/text/part/TLineLayout.h"

#include <cstdint>

class TAbschnitt;
class TDateiFormatBasic;
class TSpBlockInfo;
struct TAbsatz;
struct TParaVorl;
struct TTextStatus;

// Bits of a laid-out line (TSpZeile::Flags).
namespace LineFlags {
constexpr uint16_t NoOrphans = 0x0001;
constexpr uint16_t NoWidows = 0x0002;
constexpr uint16_t KeepTogether = 0x0004;
constexpr uint16_t KeepWithNext = 0x0008;
constexpr uint16_t ParagraphStart = 0x0010;
constexpr uint16_t ParagraphEnd = 0x0020;
constexpr uint16_t SectionChange = 0x0040;
constexpr uint16_t ColumnLayoutChange = 0x0080;
constexpr uint16_t SectionBoundary = 0x0100;
constexpr uint16_t MirrorInColumns = 0x0200;
constexpr uint16_t UncountedMarginLine = 0x0800;
constexpr uint16_t ArrangeHint = 0x1000;
constexpr uint16_t PageBreakAfter = 0x2000;
constexpr uint16_t ColumnHeader = 0x4000;
}  // namespace LineFlags

// Appends the record of a line laid out in paragraph Abs and section
// Abschnitt that ended with status St, unless the block's last line ends
// at St.ActPos already. Sets the line's spacing above and below from the
// paragraph, the section change (Wechsel 0 none, 1 same columns, 2 other
// columns) and the spacing Format defines between two paragraph templates
// (Vorl may be null; Format may be null). Entry lines pass IntSync -1.
// Spacing in fine units.
void AddSpZeile(TSpBlockInfo& Block, const TAbsatz& Abs, uint16_t Flags, int32_t IntSync, uint8_t Wechsel,
                const TLineHeight& LineResult, const TTextStatus& St, const TAbschnitt& Abschnitt,
                const TParaVorl* Vorl, const TDateiFormatBasic* Format);
