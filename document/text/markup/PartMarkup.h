#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

class TFile;

// The framing and area grammar of a part's marked-up text.
//
// A part is byte 01, the content, then 01 01 01; the content always ends with
// a paragraph end (CR LF). An area is "{" letter parameters "\" content "\"
// letter "}": parameters never hold "\", "{" or "}", their items are
// separated by "|" (a bar inside an item is written "^'"), and the content is
// marked-up text again. Areas nest and never overlap.

namespace PartMarkup {
constexpr char FrameByte = 1;
constexpr char ParamSeparator = '|';
inline constexpr char EmptyPart[] = "\x01\r\n\x01\x01\x01";  // six bytes
}  // namespace PartMarkup

// Appends the six bytes of an empty part.
void LeererText(TFile& text);

// Areas shown and edited as one unit: footnote mark, L, N, R, T, V, W.
bool IsAtomicArea(uint8_t letter);
// Areas whose content the caret enters: C, E, F, I, O, Q. The others (P, S
// and unknown letters) are always skipped whole.
bool IsTransparentArea(uint8_t letter);

// The position of the "\" that ends parameters beginning at first; -1 when
// a brace comes first or the text ends (no area opening a reader accepts).
int32_t ParamsEnd(TFile& text, int32_t first);

// When the byte at A is the letter C: true, and params receives the bytes
// from A+1 up to the next "\". False when the letter differs or no "\"
// follows before another brace. Parameters of any length are read.
bool GetParams(TFile& text, int32_t A, char C, QByteArray& params);
// The parameters of the area whose letter is at A; empty when the byte
// before A is not "{" or no "\" follows before another brace.
QByteArray GetParams(TFile& text, int32_t A);

// Parameter items, split at bare "|" ("^'" and other escapes stay whole).
QList<QByteArray> SplitParams(const QByteArray& params);
// The bytes of an item's value with every "^'" as the bar it stands for.
QByteArray ParamValueText(const QByteArray& value);
