#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

// Visual attributes of a shaped glyph (16 bits): the justification class in
// the low 4 bits, then cluster start (bit 4), diacritic (bit 5) and zero
// width (bit 6).
namespace VisAttr {
constexpr uint16_t JustifyMask = 0x000F;
constexpr uint16_t ClusterStart = 0x0010;
constexpr uint16_t Diacritic = 0x0020;
constexpr uint16_t ZeroWidth = 0x0040;
}  // namespace VisAttr

// Justification classes, as the layout's justification expects them.
//   0  none: a glyph inside a cluster, a mark
//   1  blank in an Arabic-script item (a space, general category Zs)
//   2  character: a glyph that starts a cluster
//   4  blank (a space, general category Zs)
//   In an Arabic-script item a letter that connects to the letter after it
//   (its left side, where a kashida can lengthen the stroke) gets, by its
//   own joining group and by that of the letter after it:
//   8  tatweel (U+0640)
//   14 seen or sad group, initial (not joined before)
//   15 seen or sad group, medial
//   13 beh group before a reh or yeh group letter
//   12 beh group otherwise
//   9  before an alef group letter
//   10 before a heh or teh marbuta group letter
//   11 before a reh group letter
//   7  any other connecting letter
namespace JustifyClass {
constexpr uint8_t None = 0, ArabicBlank = 1, Character = 2, Blank = 4, ArabicNormal = 7, Kashida = 8,
                  Alef = 9, Ha = 10, Ra = 11, Ba = 12, BaRa = 13, Seen = 14, SeenMedial = 15;
}

// The class of the character at index k of an item's text, which starts a
// cluster; arabic: the item is in Arabic script. Joining looks only inside
// the item.
uint8_t ClusterJustifyClass(QStringView itemText, int32_t k, bool arabic);
