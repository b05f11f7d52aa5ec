#pragma once

class QPDF;

// The painter's PDF writer places every glyph by itself: "dx dy Td <gid> Tj",
// a number pair per glyph. This rewrites each page's content so that the
// glyphs of a text object on one baseline, in a font whose widths the file
// gives (Identity-H, 2-byte codes), are shown by one array, "[<gid gid> n
// <gid>] TJ": a glyph at the width the font gives it needs no number, and
// where the layout placed it elsewhere the number moves it there. Each
// glyph lands within half a thousandth of its font size of its place, the
// rounding of one glyph carried to the next so that none add up. Content
// using operators the writer does not (spacing, scaling, other fonts) is
// kept as it stands.
void JoinPlacedGlyphs(QPDF& Pdf);
