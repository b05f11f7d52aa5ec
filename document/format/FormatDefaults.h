#pragma once

// The built-in texts a format starts from when the user's default format in
// the settings (section "Standard") does not name a value. The part
// settings defaults are in PartSettingsDefaults.h.
namespace FormatDefaults {

// Paragraph formats: the paragraph, then its inner-margin and outer-margin
// parts. The byte E1 belongs to the font flags text; it is kept apart from
// the digits after it so that the escape ends where it should.
#define QRX_DEFAULT_FONT "FfTimes New Roman|s115|h0|w0|q0|a0|n0|u-|o0|l2796202|t2863311514|t\xE1" "682|ts0|ta0"
inline constexpr char ParagraphPart[] =
    "S500|B1000|ML0|MR1000|I85|L-140|E20|SB0|SA0|SJ20|AB|U-|C-|W+|K-|N-|G0|H-|~-|JK80|DL0^'FF0^'FW0^'G0|"
    QRX_DEFAULT_FONT;
inline constexpr char InnerMarginPart[] =
    "||RIS300|B100|ML0|MR100|I0|L140|SB0|SA0|AO|H-|~-|JK80|DL0^'FF0^'FW0^'G0|" QRX_DEFAULT_FONT "|s100";
inline constexpr char OuterMarginPart[] =
    "||ROS1600|B200|ML0|MR200|I0|L140|SB0|SA0|AI|H-|~-|JK80|DL0^'FF0^'FW0^'G0|" QRX_DEFAULT_FONT "|s100";
#undef QRX_DEFAULT_FONT

inline constexpr char HeaderFooterPara[] = "!-256|I0|Fs100";
inline constexpr char NotesPara[] = "!-256|L-120|I0|WW-|Fs95";
inline constexpr char ApparatusPara[] = "!-256|L-120|I0|WW-|Fs95";
inline constexpr char Section[] = "C0|BL|D1000|F-|H-|I100|N-1|P-|S500|T1|Y1|M-|SB0|SA0";

inline constexpr char Guidelines[] = "U0|T50|H2800|M50|W1900";
inline constexpr char PageFormat[] = "I0|O1|!P-|!F+";
inline constexpr char ApparatusCommands[] = "Oom.|Aadd.|Ppraem.|Iiter.|Ttr.|B-|S; ";
inline constexpr char LineNumbers[] = "N0|W-|ONC|OC5|OS0|INP|IC10|IS0";
inline constexpr char MarginSep[] = "@ | @";
inline constexpr char AfterChapter[] = ",";
inline constexpr char PageNr[] =
    "X1600|Y200|O0|AO|FfTimes New Roman^'s100^'h0^'w0^'q0^'a0^'n0^'u-^'o0^'l699050^'t2863311510^'t\xE1"
    "170^'ts0^'ta0";
inline constexpr char Hyphenation[] = "W80|LB2|LA3";

// Numbers of the page and of the spaces between text and notes, in tenths
// of a millimetre; what an unset or out-of-range stored value becomes.
inline constexpr int Headline = 200;
inline constexpr int PageTop = 300;
inline constexpr int PageBottom = 2500;
inline constexpr int PageBottomAbovePageTop = 200;
inline constexpr int FootlineBelowPageBottom = 100;
inline constexpr int MaxPageBottom = 20000;
inline constexpr int SpaceBeforeText = 100;
inline constexpr int SpaceTextNotes = 75;
inline constexpr int SpaceNoteNote = 40;
inline constexpr int MaxApparatusSpacing = 300;
inline constexpr int NotesSpacing = 2;
inline constexpr int MaxNotesSpacing = 500;

}  // namespace FormatDefaults
