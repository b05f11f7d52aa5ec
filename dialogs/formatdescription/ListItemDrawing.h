#pragma once

#include <QRect>
#include <cstdint>

class QComboBox;
class TDeviceContext;

// Owner-drawn items of template and underline lists, drawn on a device
// context in the combo box's pixel coordinates (TItemCanvas).

// The item's text, and at the right a mark of the template kind: "¶"
// paragraph (1), "ª" font (2), "m" margin template (3). The mark takes the
// hidden-text colour unless the item is selected or focused.
void DrawTemplateItem(const QComboBox& Combo, TDeviceContext& DC, int32_t Index, const QRect& Rect,
                      uint32_t State, int32_t Kind);
// Items up to LastTextIndex show their text; each later one a sample of
// underline kind Index - LastTextIndex - 1. The frame kinds (19 to 21) sit
// at the bottom of the item, the lines at its top.
void DrawUnderlineItem(const QComboBox& Combo, TDeviceContext& DC, int32_t Index, const QRect& Rect,
                       uint32_t State, int32_t LastTextIndex);
