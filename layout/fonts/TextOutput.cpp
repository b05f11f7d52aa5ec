/*
 * Draws and measures text on a device context, choosing between plain output and HarfBuzz shaping.
 * TextOutComplex cuts the text to length and asks NeedsShaping; plain text goes through
 * TextOutForCharset, the rest is shaped in font units, scaled to the selected font's height and
 * drawn as glyphs with explicit advances. When it returns false, it has drawn nothing.
 */
#include "layout/fonts/TextOutput.h"

#include "platform/TAppContext.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/fonts/TFontFace.h"
#include "platform/fonts/TFontScale.h"
#include "platform/shaping/TShapeFace.h"
#include "platform/shaping/TShapeFaces.h"

#include <hb.h>

namespace {

// Scripts whose letters join, reorder or stack around a base.
bool IsComplexScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Arabic: case QChar::Script_Syriac: case QChar::Script_Thaana: case QChar::Script_Nko:
    case QChar::Script_Devanagari: case QChar::Script_Bengali: case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati: case QChar::Script_Oriya: case QChar::Script_Tamil: case QChar::Script_Telugu:
    case QChar::Script_Kannada: case QChar::Script_Malayalam: case QChar::Script_Sinhala:
    case QChar::Script_Thai: case QChar::Script_Lao: case QChar::Script_Tibetan: case QChar::Script_Myanmar:
    case QChar::Script_Khmer: case QChar::Script_Mongolian:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool WideTextFitsCharset(QStringView text, int32_t charset)
{
    if (charset == 0 || charset == 1)
        return true;
    for (const QChar c : text)
        if (c.unicode() >= 0x81 && c.unicode() <= 0xFF)
            return false;
    return true;
}

void TextOutForCharset(TDeviceContext& dc, int32_t x, int32_t y, bool ignoreLanguage, int32_t charset,
                       QStringView text, const QRect* clip)
{
    if (clip == nullptr) {
        dc.TextOut(x, y, text.toString());
        return;
    }
    const int32_t saved = dc.SaveDC();
    // QRect's right() and bottom() lie one short of left plus width and top plus height, so the
    // far edges are computed: left 10, width 5 gives 15, not 14.
    dc.IntersectClipRect(clip->left(), clip->top(), clip->left() + clip->width(), clip->top() + clip->height());
    dc.TextOut(x, y, text.toString());
    dc.RestoreDC(saved);
}

int32_t TextExtentForCharset(TDeviceContext& dc, QStringView text, int32_t charset)
{
    return dc.TextExtent(text.toString());
}

bool NeedsShaping(QStringView text)
{
    // Decoded to code points first, so that a character stored as a surrogate pair is classified
    // whole.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            return true;
        // The direction test catches Hebrew, which the script list leaves out.
        const QChar::Direction direction = QChar::direction(c);
        if (direction == QChar::DirR || direction == QChar::DirAL || IsComplexScript(QChar::script(c)))
            return true;
    }
    return false;
}

bool TextOutComplex(TDeviceContext& dc, int32_t x, int32_t y, int32_t charset, int32_t len, QStringView text)
{
    // len counts UTF-16 units, not characters; a len beyond the end keeps the whole text.
    if (len >= 0)
        text = text.left(len);
    if (!NeedsShaping(text)) {
        TextOutForCharset(dc, x, y, true, charset, text);
        return true;
    }
    const TFontFace& face = dc.FontFace();
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()), 0,
                        int(text.size()));
    // Needs the text in the buffer and must precede hb_shape; it sets one direction and one script
    // for the whole buffer.
    hb_buffer_guess_segment_properties(buffer);
    // Shaped in font units, then scaled like the plain path.
    const TShapeFont font(TAppContext::Current().Global<TShapeFaces>().Face(face.File(), face.FaceIndex()),
                          face.Metrics().UnitsPerEm);
    hb_shape(font.Font(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const bool shaped = hb_buffer_get_content_type(buffer) == HB_BUFFER_CONTENT_TYPE_GLYPHS;
    const TFontScale scale(face.Metrics(), dc.Font().Height);
    std::vector<uint32_t> glyphs;
    std::vector<int32_t> advances;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, no longer a character.
        glyphs.push_back(infos[i].codepoint);
        // The extra spacing is added after scaling and once per glyph, so two letters joined into
        // one ligature get it once.
        advances.push_back(scale.Scale(positions[i].x_advance) + dc.TextCharacterExtra());
    }
    // infos and positions point into the buffer, so their values are copied out before it goes;
    // destroying it ahead of the test covers both exits.
    hb_buffer_destroy(buffer);
    if (!shaped)
        return false;
    dc.GlyphOut(x, y, glyphs, advances);
    return true;
}
