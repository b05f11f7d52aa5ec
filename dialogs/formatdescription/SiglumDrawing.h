#pragma once

#include <QRect>
#include <cstdint>

class QWidget;
class TDateiFormat;
class TDeviceContext;

// Sigla as lists show them: the first word of the siglum at the given cell
// height, the rest (after the first blank) smaller and raised or lowered as
// the siglum says. A siglum that stands for no witness, or lies outside the
// given realm (negative: any), is grey unless its item is selected.

// Siglum N (from 1) of the format inside Rect (logical units); with Draw
// false only measured. The width it takes; 0 for a number the format does
// not have. Drawing starts 3 units inside the rectangle, so the drawn width
// is the measured one plus 3.
int32_t DrawSiglum(TDateiFormat& Format, int32_t N, TDeviceContext& DC, const QRect& Rect, int32_t Height,
                   int32_t Realm, bool Draw, uint32_t State);
// An owner-drawn list or combo-box item showing siglum Index + 1, at the
// control's font size; the drawn width, 0 for another kind of control or a
// negative Index.
int32_t DrawSiglumItem(TDateiFormat& Format, const QWidget& Control, TDeviceContext& DC, int32_t Index,
                       const QRect& Rect, int32_t Realm, uint32_t State);
