/*
 * Turns character, paragraph and section formats into RTF control words, sent to a TRtfOutput. A
 * field is mostly compared with an optional reference format and skipped when it is unset or
 * equal; a few, such as superscript and the kind of section break, are written whenever they are
 * set. Values are converted on the way to RTF's units, twips for lengths and half-points for font
 * sizes. ParagraphStart calls Paragraph, which ends in Character, so the paragraph words precede
 * the font words and the delimiter comes last. Section stands apart: it closes the caller's group
 * and opens a new one.
 */
#include "convert/rtfwriter/RtfFormatWords.h"

#include "convert/rtfwriter/TRtfOutput.h"
#include "core/TDateiFormatBasic.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/numbers/Units.h"
#include "core/sections/TAbschnitt.h"

#include <cmath>

namespace rtf_format_detail {

// The same value as TRtfOutput::NoNumber: an unset field passed to Word would give the bare word
// without a number, so fields are tested before they are written.
constexpr int32_t Unset = FormatAlgebra::NotSetInt;

bool IsSet(int32_t v)
{
    return v != Unset;
}

// A field is written when set and, with a reference, different from it.
bool Differs(int32_t v, const int32_t* ref)
{
    return IsSet(v) && (ref == nullptr || *ref != v);
}

// Two-bit attributes: written when set and changed under the mask, with
// "0" when switched off.
void Attribute(TRtfOutput& out, const TSchrift& S, const TSchrift* R, uint32_t mask, TRtfWord word)
{
    const uint32_t bits = S.Flags & mask;
    if (bits == 0 || (R != nullptr && (R->Flags & mask) == bits))
        return;
    // With a mask of 0xC this is 4: bits of 4 or 12 write the bare word, bits of 8 write it with
    // 0. Bits of 0 mean "not set" and have returned above.
    const uint32_t on = mask & (~mask + 1);  // the lower bit of the mask
    out.Word(word, (bits & on) != 0 ? TRtfOutput::NoNumber : 0);
}

// The value is an index into the table, so the order of the words matters: 0 gives rw_ul, 3 gives
// rw_ulth. Negative values switch underlining off, and 16 or more fall back to the plain
// underline.
TRtfWord UnderlineWord(int32_t u)
{
    static constexpr TRtfWord words[] = {rw_ul, rw_uldb, rw_uld, rw_ulth, rw_ulthd, rw_uldash, rw_ulthdash,
                                         rw_ulldash, rw_ulthldash, rw_uldashd, rw_ulthdashd, rw_uldashdd,
                                         rw_ulthdashdd, rw_ulwave, rw_ulhwave, rw_ululdbwave};
    if (u < 0)
        return rw_ulnone;
    return u < int32_t(std::size(words)) ? words[u] : rw_ul;
}

const int32_t* RefField(const TSchrift* R, int32_t TSchrift::*field)
{
    return R != nullptr ? &(R->*field) : nullptr;
}

// Points into part 0 of the reference, so the result holds no longer than R does; null tells
// Differs that there is nothing to compare with.
const int32_t* RefPart(const TAbsatz* R, int32_t TAbsatzTeil::*field)
{
    return R != nullptr ? &(R->A[0].*field) : nullptr;
}

// The byte fields have their own "not set" value, 2, so IsSet does not fit them.
bool ByteDiffers(uint8_t v, const TAbsatz* R, uint8_t TAbsatzTeil::*field)
{
    return v != 2 && (R == nullptr || R->A[0].*field != v);
}

void Tabs(TRtfOutput& out, const TAbsatzTeil& P, const TAbsatz* R)
{
    for (const TTab& tab : P.Tabs) {
        if (!tab.IsUsed())
            continue;
        bool same = false, otherAtX = false;
        if (R != nullptr)
            for (const TTab& r : R->A[0].Tabs) {
                same = same || (r.IsUsed() && r.SameAs(tab));
                // A tab of type 'X' has no effect of its own: it is passed over unless the
                // reference has a different tab at the same position.
                otherAtX = otherAtX || (r.IsUsed() && r.X == tab.X && !r.SameAs(tab));
            }
        if (same || (tab.T == 'X' && !otherAtX))
            continue;
        if (tab.T == 'V') {
            out.Word(rw_tb, TmmToTwips(tab.X));
            continue;
        }
        // RTF applies the kind and leader words to the next \tx, so both must come before the
        // position. A left tab is RTF's default and needs no kind word.
        if (tab.T == 'C')
            out.Word(rw_tqc);
        else if (tab.T == 'R')
            out.Word(rw_tqr);
        if (tab.Fill == '-')
            out.Word(rw_tlhyph);
        else if (tab.Fill == '.')
            out.Word(rw_tldot);
        else if (tab.Fill == '_')
            out.Word(rw_tlul);
        out.Word(rw_tx, TmmToTwips(tab.X));
    }
}

void Align(TRtfOutput& out, const TAbsatzTeil& P, const TAbsatz* R)
{
    if (P.Align == 0 || (R != nullptr && R->A[0].Align == P.Align))
        return;
    // In right-to-left text the letters for left and right swap their words: 'L' gives rw_qr and
    // 'R' gives rw_ql.
    const bool rtl = (P.Schrift.Flags & 0x1000) != 0;
    switch (P.Align) {
    case 'A': case 'B': case 'J': case 'P': case 'S': out.Word(rw_qj); break;
    case 'C': case 'D': out.Word(rw_qc); break;
    case 'I': case 'L': out.Word(rtl ? rw_qr : rw_ql); break;
    case 'O': case 'R': out.Word(rtl ? rw_ql : rw_qr); break;
    default: break;
    }
}

}  // namespace rtf_format_detail

namespace RtfFormatWords {

void Character(TRtfOutput& out, TDateiFormatBasic& format, const TSchrift& S, const TSchrift* R, int32_t templateId,
               int32_t colour)
{
    using namespace rtf_format_detail;
    // Drops a delimiter left due by earlier words, so that Delimit at the end adds a space just
    // when a word was written here. A surplus space would show up as text.
    out.ClearDelimiter();
    if (templateId > 0)
        out.Word(rw_cs, templateId);
    Attribute(out, S, R, TSchrift::fsItalic, rw_i);
    Attribute(out, S, R, TSchrift::fsBold, rw_b);
    if (S.Underline >= -1 && IsSet(S.Underline) && (R == nullptr || R->Underline != S.Underline))
        out.Word(UnderlineWord(S.Underline));
    Attribute(out, S, R, TSchrift::fsStrikeOut, rw_strike);
    Attribute(out, S, R, TSchrift::fsHidden, rw_v);
    Attribute(out, S, R, TSchrift::fsCaps, rw_caps);
    Attribute(out, S, R, TSchrift::fsSmallCaps, rw_scaps);
    if ((S.Flags & 0x10000) != 0)
        out.Word(rw_super);
    if ((S.Flags & 0x40000) != 0)
        out.Word(rw_sub);
    const uint32_t rtl = S.Flags & TSchrift::fsRTL;
    if (rtl != 0 && (R == nullptr || (R->Flags & TSchrift::fsRTL) != rtl))
        out.Word((S.Flags & 0x1000) != 0 ? rw_rtlch : rw_ltrch);
    if (Differs(S.Lang, RefField(R, &TSchrift::Lang)))
        out.Word(rw_lang, S.Lang);
    if (Differs(S.Pos, RefField(R, &TSchrift::Pos)) && S.Pos != 0) {
        if (S.Pos < 0)
            out.Word(rw_up, -S.Pos / 5);
        else
            out.Word(rw_dn, S.Pos / 5);
    }
    // FontToID gives the number that the font table must list, so that table has to be built after
    // the last call of this method.
    if (S.NID >= 0 && (R == nullptr || R->NID != S.NID))
        out.Word(rw_f, format.FontToID(S.SchriftFontName()));
    // A Size of 120 gives \fs24, which is 12 points in RTF's half-points; the division drops any
    // remainder.
    if (Differs(S.Size, RefField(R, &TSchrift::Size)))
        out.Word(rw_fs, S.Size / 5);
    // \expnd counts quarter-points: a Wide of 10 gives 4. The product is taken in 64 bits so that
    // a large value cannot overflow.
    if (Differs(S.Wide, RefField(R, &TSchrift::Wide)) && S.Wide != 0)
        out.Word(rw_expnd, int32_t(int64_t(S.Wide) * 4 / 10));
    if (Differs(S.Charset, RefField(R, &TSchrift::Charset)))
        out.Word(rw_fcharset, S.Charset);
    if (colour < 0) {
        // Asking for the index may add the colour to the table. Colour 0 is left out, and the
        // reference plays no part in this choice.
        if (IsSet(S.Color) && S.Color != 0)
            out.Word(rw_cf, out.ColourIndex(uint32_t(S.Color)));
    } else {
        out.Word(rw_cf, colour);
    }
    out.Delimit();
}

void Paragraph(TRtfOutput& out, TDateiFormatBasic& format, const TAbsatz& P, const TAbsatz* R)
{
    using namespace rtf_format_detail;
    const TAbsatzTeil& p = P.A[0];
    if ((p.Schrift.Flags & 0x1000) != 0)
        out.Word(rw_rtlpar);
    if (Differs(p.Left, RefPart(R, &TAbsatzTeil::Left)))
        out.Word(rw_li, TmmToTwips(p.Left));
    // Right is measured from the left edge, RTF's \ri from the right one. With Breite 16000 and
    // Right 15000 the indent is 1000, or 10 mm. Without Breite it cannot be worked out, and the
    // word is left out.
    if (Differs(p.Right, RefPart(R, &TAbsatzTeil::Right)) && IsSet(p.Breite))
        out.Word(rw_ri, TmmToTwips(p.Breite - p.Right));
    if (Differs(p.Einzug, RefPart(R, &TAbsatzTeil::Einzug)))
        out.Word(rw_fi, TmmToTwips(p.Einzug));
    if (Differs(p.Zeile, RefPart(R, &TAbsatzTeil::Zeile)))
        out.Word(rw_sl, DeciPtToTwips(p.Zeile));
    if (Differs(p.AbstVor, RefPart(R, &TAbsatzTeil::AbstVor)))
        out.Word(rw_sb, DeciPtToTwips(p.AbstVor));
    if (Differs(p.AbstNach, RefPart(R, &TAbsatzTeil::AbstNach)))
        out.Word(rw_sa, DeciPtToTwips(p.AbstNach));
    Align(out, p, R);
    if (ByteDiffers(p.Witwenkontr, R, &TAbsatzTeil::Witwenkontr))
        out.Word(p.Witwenkontr == 1 ? rw_widctlpar : rw_nowidctlpar);
    if (p.ZeilenNichtTrennen == 1 && ByteDiffers(p.ZeilenNichtTrennen, R, &TAbsatzTeil::ZeilenNichtTrennen))
        out.Word(rw_keep);
    if (p.AbsNichtTrennen == 1 && ByteDiffers(p.AbsNichtTrennen, R, &TAbsatzTeil::AbsNichtTrennen))
        out.Word(rw_keepn);
    Tabs(out, p, R);
    // Colour 0 makes Character write \cf0 even when the fonts are equal, so a delimiter is written
    // in every case and text may follow directly.
    Character(out, format, p.Schrift, R != nullptr ? &R->A[0].Schrift : nullptr, 0, 0);
}

void ParagraphStart(TRtfOutput& out, TDateiFormatBasic& format, const TAbsatz& P, const TAbsatz* R,
                    int32_t templateId)
{
    // Must come first: \pard resets the paragraph properties and would undo words written before
    // it.
    out.Word(rw_pard);
    if (templateId >= 0)
        out.Word(rw_s, templateId);
    Paragraph(out, format, P, R);
}

// The gaps are taken off in 64 bits, then the rest is converted and divided with rounding. Width
// 16000, gap 1000 and 3 columns leave 14000, about 7937 twips, so 2646 for each column. n must not
// be 0; Section passes 2 or more.
int32_t ColumnWidthTwips(int32_t width, int32_t gap, int32_t n)
{
    return int32_t(std::lround(double(TmmToTwips(int32_t(width - int64_t(gap) * (n - 1)))) / n));
}

void Section(TRtfOutput& out, const TAbschnitt& S, const TAbschnitt* R)
{
    using namespace rtf_format_detail;
    // The caller must have a group open. Closing it puts the section words at the outer level,
    // where the end of a group does not undo them and the group opened below inherits them.
    out.Raw("}");
    switch (S.Weiter) {
    case 'C': case 'L': out.Word(rw_nobreak); break;
    case 'E': out.Word(rw_evenbreak); break;
    case 'O': out.Word(rw_oddbreak); break;
    case 'P': out.Word(rw_pagebreak); break;
    default: break;
    }
    const bool ownColumns = IsSet(S.nSpalten) && S.nSpalten > 1;
    // A changed margin or gap matters even when the column count comes from the reference, so
    // either count of 2 or more leads into the block below.
    const bool columns = ownColumns || (R != nullptr && IsSet(R->nSpalten) && R->nSpalten > 1);
    if (IsSet(S.nSpalten) && S.nSpalten > 1 && (R == nullptr || R->nSpalten != S.nSpalten))
        out.Word(rw_cols, S.nSpalten);
    if (columns) {
        if (Differs(S.VonRand, R != nullptr ? &R->VonRand : nullptr))
            out.Word(rw_colsx, TmmToTwips(S.VonRand));
        const int32_t n = ownColumns ? S.nSpalten : R->nSpalten;
        if (Differs(S.Zwischenraum, R != nullptr ? &R->Zwischenraum : nullptr) && IsSet(S.Breite)) {
            for (int32_t i = 1; i <= n; ++i) {
                // "colno" is no word of the shared table: written as it stands.
                out.Raw("\\colno" + QByteArray::number(i));
                out.Word(rw_colw, ColumnWidthTwips(S.Breite, S.Zwischenraum, n));
                // The last column has no gap after it: 3 columns get 3 widths and 2 gaps.
                if (i < n)
                    out.Word(rw_colsr, TmmToTwips(S.Zwischenraum));
            }
            out.Raw("\\sectdefaultcl");
        }
    }
    if (S.PrintHeader1 == 1 && (R == nullptr || R->PrintHeader1 != 1))
        out.Word(rw_titlepg);
    if (Differs(S.PageNr, R != nullptr ? &R->PageNr : nullptr)) {
        // -1 continues the numbering of the section before; other set values restart it at that
        // number.
        if (S.PageNr == -1)
            out.Word(rw_pgncont);
        else
            out.Word(rw_pgnstart, S.PageNr);
    }
    if (S.PageNrTyp > 0 && (R == nullptr || R->PageNrTyp != S.PageNrTyp)) {
        switch (S.PageNrTyp) {
        case 2: out.Word(rw_pgnlcrm); break;
        case 3: out.Word(rw_pgnucrm); break;
        case 4: case 6: out.Word(rw_pgnlcltr); break;
        case 5: case 7: out.Word(rw_pgnucltr); break;
        default: out.Word(rw_pgndec); break;
        }
    }
    if (S.Mirror == 1 && (R == nullptr || R->Mirror != 1))
        out.Word(rw_facingp);
    out.Raw("{");
}

}  // namespace RtfFormatWords
