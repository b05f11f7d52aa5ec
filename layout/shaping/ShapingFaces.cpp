/*
 * Leads from a character format to a font key, and from a font key to the shaping face of the file
 * it resolves to. The faces are kept by the application context.
 */
#include "layout/shaping/ShapingFaces.h"

#include "platform/TAppContext.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/TShapeFaces.h"

const TShapeFace& ShapeFaceOf(TFontStore& fonts, const TFontKey& font)
{
    const TResolvedFont resolved = fonts.Resolve(font);
    return TAppContext::Current().Global<TShapeFaces>().Face(resolved.File, resolved.FaceIndex);
}

TFontKey ShapingFontKey(const TSchrift& s, int32_t height)
{
    const TFontDescription lf = s.ToLogFont();
    TFontKey key;
    key.FaceName = lf.Name;
    key.Weight = lf.Weight;
    key.Italic = lf.Italic;
    key.StrikeOut = lf.StrikeOut;  // the device draws the line, through justified spaces too
    // The height comes from the caller, not from the format's own description.
    key.Height = height;
    key.Charset = 1;
    return key;
}
