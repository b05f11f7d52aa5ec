// The control words of the RTF reader, by family.
#include "convert/rtf/TRtfReader.h"

#include "convert/rtf/RtfLimits.h"
#include "core/TPreferences.h"
#include "core/format/FormatAlgebra.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"

#include <algorithm>

namespace {

// Stands for a control word that came without a number. It is the same value the format fields use
// for "not set", so n can go straight into a field such as FSection.nSpalten or font.Lang and
// leave it unset, and one comparison covers both cases.
constexpr int32_t RtfNoParam = FormatAlgebra::NotSetInt;

// Turns one code point into its UTF-8 bytes, the form Write takes: 0x2022 gives the three bytes E2
// 80 A2.
QByteArray RtfUtf8Of(char32_t cp)
{
    return QString::fromUcs4(&cp, 1).toUtf8();
}

// Integer division toward zero, as the old arithmetic did it, kept in the
// 32-bit range whatever the parameter.
int32_t RtfDivToZero(int64_t a, int64_t b)
{
    // The two lowest 32-bit values are kept out of the result. With b = 1 the call only clamps;
    // otherwise the fraction is dropped, so -30 / 4 gives -7. b must not be 0.
    return int32_t(std::clamp<int64_t>(a / b, INT32_MIN + 2, INT32_MAX));
}

// The difference of two twips values, kept in the 32-bit range.
int32_t RtfTwipsDiff(int32_t a, int32_t b)
{
    // Both values are widened before subtracting, because the difference of two 32-bit numbers may
    // not fit in 32 bits.
    return RtfDivToZero(int64_t(a) - int64_t(b), 1);
}

// A style number + 1 as the group level keeps it; 0 for none.
uint16_t RtfStyleNumber(int32_t n)
{
    // Style 0 is a real style and becomes 1, which leaves 0 free for "none"; FindParaStyle and
    // FindFontStyle return nullptr for it. Negative numbers also end as 0, and numbers from 65534
    // up share the value 65535.
    return n == RtfNoParam ? uint16_t(0) : uint16_t(std::clamp<int64_t>(int64_t(n) + 1, 0, 65535));
}

}  // namespace

void TRtfReader::Dispatch(TRtfWord word, std::optional<int32_t> param)
{
    // The families are asked in this order and the first that knows the word ends the search. A
    // family must therefore return false for a foreign word without having changed anything.
    if (CharacterWord(word, param) || DestinationWord(word, param) || PageWord(word, param) ||
        ParagraphWord(word, param) || FormatWord(word, param))
        return;
    // The result is dropped: a word that no family knows has no effect.
    StyleWord(word, param);
}

// Characters go through Write, so they land in the destination of the current group and a pending
// font change is settled before them.
bool TRtfReader::CharacterWord(TRtfWord word, std::optional<int32_t> param)
{
    switch (word) {
    case rw_bullet: Write(RtfUtf8Of(0x2022)); break;
    case rw_emdash: Write(RtfUtf8Of(0x2014)); break;
    case rw_endash: Write(RtfUtf8Of(0x2013)); break;
    case rw_ldblquote: Write(RtfUtf8Of(0x201C)); break;
    case rw_lquote: Write(RtfUtf8Of(0x2018)); break;
    case rw_rdblquote: Write(RtfUtf8Of(0x201D)); break;
    case rw_rquote: Write(RtfUtf8Of(0x2019)); break;
    // A lone CR breaks the line inside the paragraph; EndParagraph ends one with CR and LF.
    case rw_line: Write("\r"); break;
    case rw_tab: Write("\t"); break;
    case rw_par:
    case rw_row:
    case rw_nestrow: EndParagraph(); break;
    case rw_page:
    case rw_pagebb:
        // The page break is set just for the one EndParagraph call, which copies the group's
        // paragraph format into the tag. Without the reset, each following paragraph in this group
        // would carry the break too.
        Top().Absatz.A[0].Seitenumbruch = 1;
        EndParagraph();
        Top().Absatz.A[0].Seitenumbruch = 0;
        break;
    case rw_cell:
    case rw_nestcell:
        // With tabs, a table row becomes one paragraph that the row word ends; otherwise each cell
        // ends a paragraph of its own.
        if (Preferences().RTFTableCellsAsTabs)
            Write("\t");
        else
            EndParagraph();
        break;
    case rw_sect: EndSection(); break;
    case rw_zwnj:
    case rw_zwbo: Write(RtfUtf8Of(0x200C)); break;
    case rw_zwj:
    case rw_zwnbo: Write(RtfUtf8Of(0x200D)); break;
    case rw_u: UnicodeCharacter(param.value_or(0)); break;
    case rw_bin: {
        // Never backwards, never past the end: a hostile length cannot loop.
        const qsizetype skip = std::max<int64_t>(0, param.value_or(0));
        // The binary data is stepped over unread. With 100 bytes of input and FRead at 90, a
        // length of 50 stops at 100.
        FRead = std::min<qsizetype>(FInput->size(), FRead + skip);
        break;
    }
    default: return false;
    }
    return true;
}

// These words mostly set the Dest of the current group, which decides where Write sends the text
// that follows.
bool TRtfReader::DestinationWord(TRtfWord word, std::optional<int32_t> param)
{
    TRtfEbene& L = Top();
    switch (word) {
    case rw_comment:
    case rw_info:
    case rw_nextfile:
    case rw_pict:
    case rw_template_:
    case rw_headerf:
    case rw_rxe:
    // Neither WriteToDest nor Collect has a branch for rtf_Void, so text in such a group is
    // dropped.
    case rw_nonesttables: L.Dest = rtf_Void; break;  // nested tables are read as they stand
    case rw_upr:
        // Of the two forms the Unicode one in "\ud" is read.
        L.UnicodeDest = L.Dest;
        L.Dest = rtf_Skip;
        break;
    case rw_ud:
        // When the saved destination was itself rtf_Skip, the surrounding group is being skipped
        // and the Unicode form must not bring it back.
        if (L.UnicodeDest != rtf_Skip)
            L.Dest = L.UnicodeDest;
        break;
    case rw_fonttbl:
        if (L.Dest != rtf_Skip)
            L.Dest = rtf_Fonttable;
        break;
    case rw_stylesheet:
        if (L.Dest != rtf_Skip)
            L.Dest = rtf_Stylesheet;
        break;
    case rw_colortbl: L.Dest = rtf_ColorTable; break;
    case rw_header: OpenHeader(rtf_Header); break;
    case rw_headerl: OpenHeader(rtf_HeaderL); break;
    case rw_headerr: OpenHeader(rtf_HeaderR); break;
    case rw_footer: OpenHeader(rtf_Footer); break;
    case rw_footerl: OpenHeader(rtf_FooterL); break;
    case rw_footerr: OpenHeader(rtf_FooterR); break;
    case rw_fldinst: L.Dest = rtf_Field; break;
    case rw_fldrslt:
        // A field already dealt with must not leave its result text in the document as well. The
        // flag counts for one result and is then cleared, so the next field's result is read as
        // ordinary text again.
        if (FFieldHandled)
            L.Dest = rtf_Void;
        FFieldHandled = false;
        break;
    case rw_atnid:
        L.Dest = rtf_AtnID;
        // Collect appends to FAtnId, so each new mark has to start empty.
        FAtnId.clear();
        break;
    case rw_annotation: Annotation(); break;
    case rw_footnote: FootnoteWord(); break;
    case rw_qrxwflg: NoteFlag(param); break;
    default: return false;
    }
    (void)param;
    return true;
}

// Headers inside an ignored group (a writer's own page-style table) are
// not the document's: they would stand twice.
void TRtfReader::OpenHeader(TDest dest)
{
    TRtfEbene& L = Top();
    if (L.Dest == rtf_Void || L.Dest == rtf_Skip)
        return;
    L.Dest = dest;
    L.FontChange = true;  // the header's span is its own
    // Flushes the main buffer first, because the section is looked up from FPos. WriteHeader
    // depends on the FHeaderSection found here and drops the text when it is 0.
    LocateHeaderSlots();
}

// Settings of the whole document change only when FWhole is set; those of the section and the
// paragraph change in either case.
bool TRtfReader::PageWord(TRtfWord word, std::optional<int32_t> param)
{
    const int32_t n = param.value_or(RtfNoParam);
    TAbsatzTeil& para = Top().Absatz.A[0];
    switch (word) {
    case rw_facingp:
        if (FWhole)
            FFormat.Mirror = 1;
        FSection.Mirror = 1;
        break;
    case rw_margb: FMargB = n; break;
    case rw_margt: FMargT = n; break;
    // A paper word without a number keeps the earlier size, because "\margr" and "\footery"
    // subtract from it.
    case rw_paperh: FPaperH = param ? n : FPaperH; break;
    case rw_paperw: FPaperW = param ? n : FPaperW; break;
    case rw_margl: {
        FMargL = n;
        // With columns set, the paragraph's left edge counts from the section's own left edge. If
        // the margin converts to 1000 and FSection.VonRand is 300, the paragraph gets 700.
        const bool columns = FSection.nSpalten != RtfNoParam && FSection.nSpalten >= 1 &&
                             FSection.VonRand != RtfNoParam;
        para.VonRand = TwipsToTmm(n);
        if (columns && para.VonRand != RtfNoParam)
            para.VonRand = RtfDivToZero(int64_t(para.VonRand) - FSection.VonRand, 1);
        break;
    }
    case rw_margr:
        FMargR = n;
        // The text width is the paper width less the right margin, less the left edge, so it needs
        // "\paperw" and "\margl" before it. Paper 11906 and margin 1440 leave 10466 twips, from
        // which VonRand is taken after conversion.
        if (n != RtfNoParam && para.VonRand != RtfNoParam)
            para.Breite = RtfDivToZero(int64_t(TwipsToTmm(RtfTwipsDiff(FPaperW, n))) - para.VonRand, 1);
        break;
    case rw_headery:
        if (FWhole && n != RtfNoParam)
            FFormat.Headline = TwipsToTmm(n);
        break;
    case rw_footery:
        // The footer's distance is given from the bottom edge but kept from the top: paper height
        // 15840 and distance 720 give 15120 twips, then converted.
        if (FWhole && FMargB >= 0 && n != RtfNoParam)
            FFormat.Footline = TwipsToTmm(RtfTwipsDiff(FPaperH, n));
        break;
    case rw_vertalt: if (FWhole) FFormat.Spacing = 0; break;
    case rw_vertalb: if (FWhole) FFormat.Spacing = 1; break;
    case rw_vertalc:
    case rw_vertalj: if (FWhole) FFormat.Spacing = 2; break;
    case rw_pgnx:
    case rw_pgny: break;  // the document keeps no page-number position
    case rw_pgnstart:
    case rw_pgnstarts: FSection.PageNr = n; break;
    case rw_pgncont: FSection.PageNr = -1; break;
    case rw_pgnrestart: FSection.PageNr = 1; break;
    case rw_pgndec: FSection.PageNrTyp = 1; break;
    case rw_pgnlcrm: FSection.PageNrTyp = 2; break;
    case rw_pgnucrm: FSection.PageNrTyp = 3; break;
    case rw_pgnlcltr: FSection.PageNrTyp = 4; break;
    case rw_pgnucltr: FSection.PageNrTyp = 5; break;
    // A section that begins in a new column is kept as one that begins on a new page.
    case rw_sbkpage:
    case rw_sbkcol:
    case rw_pagebreak:
    case rw_colbreak: FSection.Weiter = 'P'; break;
    case rw_sbkeven:
    case rw_evenbreak: FSection.Weiter = 'E'; break;
    case rw_sbkodd:
    case rw_oddbreak: FSection.Weiter = 'O'; break;
    case rw_sbknone:
    case rw_nobreak: FSection.Weiter = 'L'; break;
    // Clears the section values read so far, so it has to come before the words that describe the
    // new section.
    case rw_sectd: FSection.Undefine(); break;
    case rw_titlepg:
        FSection.PrintHeader1 = 1;
        FSection.PrintFooter1 = 1;
        FSection.PrintPageNr1 = 1;
        break;
    case rw_cols: FSection.nSpalten = n; break;
    case rw_colsr: FSection.Zwischenraum = TwipsToTmm(n); break;
    case rw_colw:
        // The total width is all columns plus the gaps between them: three columns of 500 with
        // gaps of 50 give 1600. The column count and the gap must already be known.
        if (FSection.Zwischenraum != RtfNoParam && FSection.nSpalten != RtfNoParam && FSection.nSpalten >= 1 &&
            n != RtfNoParam)
            FSection.Breite = int32_t(int64_t(TwipsToTmm(n)) * FSection.nSpalten +
                                      int64_t(FSection.nSpalten - 1) * FSection.Zwischenraum);
        break;
    case rw_colsx:
        FSection.VonRand = TwipsToTmm(n);
        // The counterpart of the subtraction in "\margl", for when the margin came first. Both
        // edges must be set and the section's must be the smaller, so no left edge of A[0] turns
        // negative.
        if (FSection.VonRand != RtfNoParam && para.VonRand != RtfNoParam && FSection.VonRand < para.VonRand)
            for (TAbsatzTeil& part : Top().Absatz.A)
                if (part.VonRand != RtfNoParam)
                    part.VonRand = RtfDivToZero(int64_t(part.VonRand) - FSection.VonRand, 1);
        break;
    // Only noted here; EndSection passes it on to FNoteRestart when the section closes.
    case rw_aftnrestart: FAftnRestart = true; break;
    default: return false;
    }
    return true;
}

bool TRtfReader::ParagraphWord(TRtfWord word, std::optional<int32_t> param)
{
    const int32_t n = param.value_or(RtfNoParam);
    TRtfEbene& L = Top();
    TAbsatzTeil& para = L.Absatz.A[0];
    switch (word) {
    case rw_pard:
        // The outermost group has its own reset; in deeper groups the paragraph format becomes
        // unset, so that styles and the receiving part decide again.
        if (Depth() == 1)
            ResetLevel1();
        else
            Top().Absatz.Undefine();
        Top().Absatz.A[0].Seitenumbruch = 0;
        Top().ParaVorlage = 0;
        break;
    case rw_s:
        // Collect appends to the style name until a ";" arrives, so leftovers would run into the
        // next name.
        FStyleName.clear();
        L.ParaVorlage = RtfStyleNumber(n);
        break;
    case rw_fi: para.Einzug = TwipsToTmm(n); break;
    case rw_li: para.Left = TwipsToTmm(n); break;
    case rw_ri:
        // The right edge is kept as a distance from the left: width 1600 and indent 200 give 1400.
        // Without a width from "\margr" the word has no effect.
        if (para.Breite != RtfNoParam && n != RtfNoParam)
            para.Right = RtfDivToZero(int64_t(para.Breite) - TwipsToTmm(n), 1);
        break;
    case rw_sa: para.AbstNach = TwipsToDeciPt(n); break;
    case rw_sb: para.AbstVor = TwipsToDeciPt(n); break;
    case rw_sl: para.Zeile = TwipsToDeciPt(n); break;
    case rw_qc: para.Align = 'C'; break;
    case rw_ql: para.Align = 'L'; break;
    case rw_qr: para.Align = 'R'; break;
    // When "\qj" comes before "\rtlpar" it leaves 'B' here, and StartSideAlign turns that into 'S'
    // at the paragraph end, so both orders agree.
    case rw_qj: para.Align = L.RTLPar ? 'S' : 'B'; break;
    case rw_widctlpar:
    case rw_widowctrl:
        para.Waisenkontr = 1;
        para.Witwenkontr = 1;
        break;
    case rw_nowidctlpar:
        para.Waisenkontr = 0;
        para.Witwenkontr = 0;
        break;
    case rw_keep: para.ZeilenNichtTrennen = 1; break;
    case rw_keepn: para.AbsNichtTrennen = 1; break;
    case rw_column: para.SpaltenUmbruch = 1; break;
    case rw_rtlpar:
        L.RTLPar = true;
        // The direction goes into the paragraph's font, from which "\plain" copies, so a later
        // "\plain" starts from a right-to-left font.
        para.Schrift.SetFontStyle(TSchrift::fsRTL, true);
        // A document of right-to-left paragraphs is shaped without asking.
        if (FWhole)
            FFormat.Rendering = std::max<uint8_t>(FFormat.Rendering, 1);
        break;
    case rw_tx:
        // Kind and fill words come before the position they belong to and are used up by it:
        // "\tqr\tldot\tx5000" makes a right tab with dots, and a following "\tx6000" is a plain
        // left tab again.
        AddTab(TwipsToTmm(n), FTabKind, FTabFill);
        FTabKind = 'L';
        FTabFill = 0;
        break;
    case rw_tqr:
    // Decimal tabs are kept as right tabs.
    case rw_tqdec: FTabKind = 'R'; break;
    case rw_tqc: FTabKind = 'C'; break;
    case rw_tldot: FTabFill = '.'; break;
    case rw_tlhyph: FTabFill = '-'; break;
    case rw_tlul: FTabFill = '_'; break;
    // The bar tab takes no pending kind or fill; those wait for the next "\tx".
    case rw_tb: AddTab(TwipsToTmm(n), 'V', 0); break;
    default: return false;
    }
    return true;
}

void TRtfReader::AddTab(int32_t x, char kind, char16_t fill)
{
    if (x == RtfNoParam)
        return;
    TTab tab;
    tab.X = x;
    tab.T = kind;
    tab.Fill = fill;
    Top().Absatz.A[0].AddTab(tab);
}

// Font words change only the state of the group. The span tag is written when Write next meets
// text and EvaluateFontChange compares the new font with the open span.
bool TRtfReader::FormatWord(TRtfWord word, std::optional<int32_t> param)
{
    const int32_t n = param.value_or(RtfNoParam);
    TRtfEbene& L = Top();
    TSchrift& font = L.Schrift;
    switch (word) {
    case rw_b: SetAttribute(TSchrift::fsBold, param); break;
    case rw_i: SetAttribute(TSchrift::fsItalic, param); break;
    case rw_caps: SetAttribute(TSchrift::fsCaps, param); break;
    case rw_scaps: SetAttribute(TSchrift::fsSmallCaps, param); break;
    case rw_strike: SetAttribute(TSchrift::fsStrikeOut, param); break;
    case rw_v: SetAttribute(TSchrift::fsHidden, param); break;
    case rw_super: SetAttribute(TSchrift::fsSuperscript, param); break;
    case rw_sub: SetAttribute(TSchrift::fsSubscript, param); break;
    case rw_plain:
        L.SymbolFont = false;
        L.ALang = 0;
        font = L.Absatz.A[0].Schrift;
        ApplyStyleFont(font);
        // Must follow the copy above, which would otherwise wipe out the hidden attribute.
        if (L.Annot == TAnnot::an_Chpt)
            font.SetFontStyle(TSchrift::fsHidden, true);
        L.FontVorlage = 0;
        SetFontChange();
        break;
    case rw_f: SelectFont(n); break;
    case rw_fcharset: SetCharset(n); break;
    case rw_fs:
        // Half points become tenths of a point: "\fs24" gives 120, that is 12 pt.
        font.Size = n == RtfNoParam ? n : RtfDivToZero(int64_t(n) * 5, 1);
        SetFontChange();
        break;
    case rw_up:
        font.Pos = RtfDivToZero(-5 * int64_t(param.value_or(6)), 1);
        SetFontChange();
        break;
    case rw_dn:
        font.Pos = RtfDivToZero(5 * int64_t(param.value_or(6)), 1);
        SetFontChange();
        break;
    case rw_expnd:
        // Quarter points become tenths of a point, as the twips of "\expndtw" do below: "\expnd4"
        // and "\expndtw20" both give 10.
        font.Wide = n == RtfNoParam ? n : RtfDivToZero(int64_t(n) * 10, 4);
        SetFontChange();
        break;
    case rw_expndtw:
        font.Wide = n == RtfNoParam ? n : RtfDivToZero(n, 2);
        SetFontChange();
        break;
    case rw_lang:
        font.Lang = n;
        SetFontChange();
        break;
    case rw_alang:
        // 0 means no language named; EvaluateFontChange then leaves the "\lang" value in force for
        // right-to-left runs too.
        L.ALang = n == RtfNoParam ? 0 : n;
        SetFontChange();
        break;
    case rw_cf: ColourWord(n); break;
    case rw_ul:
    case rw_ulw: SetUnderline(0, param); break;
    case rw_uld: SetUnderline(2, param); break;
    case rw_uldb: SetUnderline(1, param); break;
    case rw_ulnone: SetUnderline(-1, param); break;
    case rw_ulth: SetUnderline(3, param); break;
    case rw_ulthd: SetUnderline(4, param); break;
    case rw_uldash: SetUnderline(5, param); break;
    case rw_ulthdash: SetUnderline(6, param); break;
    case rw_ulldash: SetUnderline(7, param); break;
    case rw_ulthldash: SetUnderline(8, param); break;
    case rw_uldashd: SetUnderline(9, param); break;
    case rw_ulthdashd: SetUnderline(10, param); break;
    case rw_uldashdd: SetUnderline(11, param); break;
    case rw_ulthdashdd: SetUnderline(12, param); break;
    case rw_ulwave: SetUnderline(13, param); break;
    case rw_ulhwave: SetUnderline(14, param); break;
    case rw_ululdbwave: SetUnderline(15, param); break;
    case rw_rtlch:
        font.SetFontStyle(TSchrift::fsRTL, true);
        L.CharWidth = TCharWidth::cwLow;
        SetFontChange();
        break;
    case rw_ltrch:
        font.SetFontStyle(TSchrift::fsRTL, false);
        L.CharWidth = TCharWidth::cwLow;
        SetFontChange();
        break;
    case rw_loch:
    case rw_hich:
    case rw_dbch:
        L.CharWidth = word == rw_loch ? TCharWidth::cwLow : word == rw_hich ? TCharWidth::cwHigh : TCharWidth::cwDbl;
        FLeadByte = -1;
        break;
    case rw_uc: L.Unicode = std::max(0, param.value_or(1)); break;
    case rw_ansicpg:
        if (n != RtfNoParam)
            FAnsiCodePage = n;
        break;
    case rw_deff: FDeff = n == RtfNoParam ? -1 : n; break;
    case rw_red:
        // Colour parts count only inside the colour table, where Collect closes an entry at each
        // ";".
        if (L.Dest == rtf_ColorTable)
            FColors.Red(param.value_or(0));
        break;
    case rw_green:
        if (L.Dest == rtf_ColorTable)
            FColors.Green(param.value_or(0));
        break;
    case rw_blue:
        if (L.Dest == rtf_ColorTable)
            FColors.Blue(param.value_or(0));
        break;
    default: return false;
    }
    return true;
}

// A missing number counts as on.
void TRtfReader::SetAttribute(uint32_t mask, std::optional<int32_t> param)
{
    Top().Schrift.SetFontStyle(mask, param.value_or(1) != 0);
    SetFontChange();
}

// "\ul0" and its kin switch underlining off.
void TRtfReader::SetUnderline(int32_t value, std::optional<int32_t> param)
{
    Top().Schrift.Underline = param.value_or(1) != 0 ? value : -1;
    SetFontChange();
}

bool TRtfReader::StyleWord(TRtfWord word, std::optional<int32_t> param)
{
    const int32_t n = param.value_or(RtfNoParam);
    TRtfEbene& L = Top();
    switch (word) {
    case rw_cs:
        if (n == RtfNoParam)
            break;
        // A "\cs" directly below the style sheet defines a style. This is tested first, since the
        // definition of a reference style carries the same number as its use and must not start a
        // reference.
        if (Depth() >= 2 && Parent().Dest == rtf_Stylesheet) {
            L.FontVorlage = RtfStyleNumber(n);
            FStyleDefined = n;
            L.Dest = rtf_Stylesheet;
            FStyleName.clear();
            // The entry starts from an unset font, so it holds only what its own words set.
            L.Schrift.Undefine();
        } else if (n == FFootnoteRefStyle || n == FEndnoteRefStyle) {
            ReferenceRun();
        } else if ((L.Dest == rtf_Footnote || L.Dest == rtf_Endnote) &&
                   std::find(FNoteSignStyles.begin(), FNoteSignStyles.end(), n) != FNoteSignStyles.end()) {
            L.Dest = rtf_Void;  // the note's own copy of its sign
        } else {
            L.FontVorlage = RtfStyleNumber(n);
            SetFontChange();
        }
        break;
    // Shifted by one like the other style numbers, so 0 means no base style. The sum is made in 64
    // bits, as the highest number would overflow.
    case rw_sbasedon: L.BasedOn = n == RtfNoParam ? 0 : int32_t(std::min<int64_t>(int64_t(n) + 1, INT32_MAX)); break;
    case rw_xe:
        // WriteStructural closes an open font span first, so the index tag does not stand inside
        // it, and has the font evaluated anew for the text that follows.
        WriteStructural("{Q\\i:");
        Top().Index = true;
        break;
    case rw_txe: Write(";"); break;
    default: return false;
    }
    return true;
}
