#pragma once

#include <QRect>
#include <QStringView>
#include <cstdint>

class TDeviceContext;

// Text output of the classic drawing path. Text is always drawn as Unicode
// here; WideTextFitsCharset still tells callers whether a narrow font's
// character set could take the text as it stands.

// True for the character sets 0 and 1, or when no character lies in
// U+0081..U+00FF.
bool WideTextFitsCharset(QStringView text, int32_t charset);

// text at (x, y), clipped to clip when one is given.
void TextOutForCharset(TDeviceContext& dc, int32_t x, int32_t y, bool ignoreLanguage, int32_t charset,
                       QStringView text, const QRect* clip = nullptr);
int32_t TextExtentForCharset(TDeviceContext& dc, QStringView text, int32_t charset);

// Whether a text needs script shaping to be drawn right: combining marks,
// right-to-left letters, or letters of scripts whose glyphs join or reorder.
bool NeedsShaping(QStringView text);

// len < 0: the whole text. A text that needs shaping is shaped with the
// selected font and drawn as a glyph run; false when it could not be
// shaped. Any other text goes through TextOutForCharset.
bool TextOutComplex(TDeviceContext& dc, int32_t x, int32_t y, int32_t charset, int32_t len, QStringView text);
