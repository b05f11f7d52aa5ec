#pragma once

#include "core/format/TSchrift.h"
#include "core/sections/TFootnote.h"
#include "document/text/part/TLocation.h"

#include <QByteArray>
#include <cstdint>

class TAppNotFile;
class TDCFile;
class TDateiBasic;

// The written form of a footnote mark: "{ " + first item ("A"/"N" + part
// number, or "R" for a reference mark) + "|I", "|Z", "|C", "|D" items +
// "\" + number span + "\ }". The mark is addressed by the position of its
// space (A), its "{" being at A - 1.
namespace FootnoteMark {

constexpr char32_t NoReferencedMark = 0x2021;  // shown by a reference mark without its mark

// The parameters of FR as written between "{ " and "\".
QByteArray Params(const TFootnote& FR);
// What the mark shows: its custom characters, else its number in its style.
QByteArray NumberText(const TFootnote& FR);
// The first item of FR ("N1", "A2"; "R", "R2").
QByteArray FirstItem(const TFootnote& FR);
// The "\" ending the mark's parameters and the "\" of its "\ }"; false
// when the mark is not whole.
bool Bounds(TDCFile& part, int32_t A, int32_t& paramsEnd, int32_t& closing);
// The notes or apparatus part a numbered mark belongs to; none when the
// document has no such part.
TAppNotFile* PartOf(TDateiBasic* D, const TFootnote& FR);
// What a new number span lays over the format at the mark: the index-number
// format of the mark's part; for a reference mark (without number or with
// number 1) that of the referenced mark's part (target) with its
// footnote-reference format; nothing for other reference marks or when the
// part is unknown.
TSchrift NumberOverlay(TDateiBasic* D, const TFootnote& mark, const TFootnote* target);
// Rewrites the mark at A with FR's parameters (none: its own stay) and the
// shown text, keeping the opening of its number span (the number's format;
// a mark without one gets one: the format at its end with overlay, relative
// to the paragraph format) and touching only the bytes that differ, in the
// parameters and in the number apart; the change is recorded in HasChanged.
void Rewrite(TDCFile& part, int32_t A, const TFootnote* FR, const QByteArray& shown, ::TLocation* HasChanged,
             const TSchrift& overlay);

}  // namespace FootnoteMark
