#pragma once

#include "core/sections/TFootnote.h"
#include "document/text/TLocation.h"

#include <QByteArray>
#include <cstdint>

class TDCFile;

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
// Rewrites the mark at A with FR's parameters (none: its own stay) and the
// shown text, keeping the opening of its number span (the number's format)
// and touching only the bytes that differ, in the parameters and in the
// number apart; the change is recorded in HasChanged.
void Rewrite(TDCFile& part, int32_t A, const TFootnote* FR, const QByteArray& shown, ::TLocation* HasChanged);

}  // namespace FootnoteMark
