#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"

#include <QByteArray>
#include <cstdint>

// Where the text of an RTF group goes. The text destinations write into a
// part; the collecting ones gather text for the font table, the colour
// table, the style sheet, field instructions and annotation ids; Skip and
// Void drop it.
enum TDest : uint8_t {
    rtf_Skip, rtf_Void, rtf_Text, rtf_Footnote, rtf_Endnote, rtf_Fonttable, rtf_Stylesheet, rtf_Footer,
    rtf_Header, rtf_FooterL, rtf_FooterR, rtf_HeaderL, rtf_HeaderR, rtf_AtnID, rtf_ColorTable, rtf_Field,
};

inline bool IsRtfHeaderDest(TDest d)
{
    return d >= rtf_Footer && d <= rtf_HeaderR;
}

inline bool IsRtfTextDest(TDest d)
{
    return (d >= rtf_Text && d <= rtf_Endnote) || IsRtfHeaderDest(d);
}

enum class TCharWidth : uint8_t { cwLow, cwHigh, cwDbl };

// The program area a group has opened: a hidden chapter heading, a margin
// text, a chapter or command area.
enum class TAnnot : uint8_t { an_None, an_Chpt, an_IMrg, an_OMrg, an_Chapter, an_Command };

// One level of the RTF group stack: everything a "{" copies and its "}"
// restores.
struct TRtfEbene {
    TDest Dest = rtf_Text;
    bool Index = false;       // an index entry is open in this group
    bool FontChange = false;  // the character format changed since the last text
    bool RTLPar = false;
    uint16_t ParaVorlage = 0;  // RTF paragraph style number + 1, 0 none
    uint16_t FontVorlage = 0;  // RTF character style number + 1, 0 none
    TSchrift Schrift;
    TAbsatz Absatz;
    int32_t CodePage = -1;  // of the current font; -1 none
    int32_t BasedOn = 0;    // RTF style number + 1 named by "sbasedon"
    int32_t Unicode = 1;    // characters to skip after "\u"
    TCharWidth CharWidth = TCharWidth::cwLow;
    TAnnot Annot = TAnnot::an_None;
    TDest UnicodeDest = rtf_Skip;  // inside "\upr": where the text of its "\ud" goes
    bool SymbolFont = false;       // the font is Symbol: its codes are mapped to Unicode
    int32_t ALang = 0;             // language of right-to-left runs ("alang"); 0 none
    QByteArray Close;  // written when the group closes
};
