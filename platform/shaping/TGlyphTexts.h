#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

class TShapeFace;
class TShapeFont;
struct TShapedItem;

// What the glyphs that no character maps to stand for (joining forms,
// conjuncts, ligatures), as shaping met them: the characters of their
// cluster that no other glyph of it shows by the character map. A glyph
// keeps the text it was first met with. Files whose text must be found
// again (PDF) read it here. One per application context
// (Global<TGlyphTexts>()); main thread only.
class TGlyphTexts {
public:
    // shaped: text shaped in font.
    void Note(const TShapeFont& font, QStringView text, const TShapedItem& shaped);
    // Empty when the glyph was not met, or the character map gives it.
    QString TextOf(const QString& file, int32_t faceIndex, uint32_t glyph) const;

private:
    void Keep(const TShapeFace& face, uint32_t glyph, const QString& text);

    using TFaceTexts = std::unordered_map<uint32_t, QString>;
    std::map<std::pair<QString, int32_t>, TFaceTexts> FFaces;
    std::pair<const void*, TFaceTexts*> FLast{nullptr, nullptr};  // the face noted last
};
