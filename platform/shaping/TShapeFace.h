#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct hb_face_t;
struct hb_font_t;

// One face of a font file as HarfBuzz reads it, with HarfBuzz's own
// OpenType font functions (unhinted, design outlines), so shaping gives the
// same result as HarfBuzz's tools on the same file. Answers the questions
// that need only the face: its feature tags and alternates. A file that
// cannot be read makes an empty face, which maps nothing and shapes every
// character to glyph 0.
class TShapeFace {
public:
    TShapeFace(const QString& file, int32_t faceIndex);
    ~TShapeFace();
    TShapeFace(const TShapeFace&) = delete;
    TShapeFace& operator=(const TShapeFace&) = delete;

    hb_face_t* Face() const { return FFace; }
    const QString& File() const { return FFile; }
    int32_t FaceIndex() const { return FFaceIndex; }
    int32_t UnitsPerEm() const;

    // Features the face offers for a script (OpenType tags, first character
    // in the low byte) under its default language system, GSUB and GPOS
    // together, each tag once, in the order found.
    std::vector<uint32_t> FeatureTags(uint32_t scriptTag) const;
    // Number of alternates glyph has under feature in the AlternateSubst
    // lookups the feature names for script and language system.
    int32_t AlternateCount(uint32_t scriptTag, uint32_t langSysTag, uint32_t featureTag, uint32_t glyph) const;

private:
    hb_face_t* FFace = nullptr;  // owned
    QString FFile;
    int32_t FFaceIndex = 0;
};

// A face scaled so that one unit is a fine layout unit (1/10000 mm) at a
// font size: advances, offsets and extents come out as exact integers.
class TShapeFont {
public:
    TShapeFont(const TShapeFace& face, int32_t emFine);
    ~TShapeFont();
    TShapeFont(const TShapeFont&) = delete;
    TShapeFont& operator=(const TShapeFont&) = delete;

    hb_font_t* Font() const { return FFont; }
    const TShapeFace& Face() const { return FFace; }
    int32_t EmFine() const { return FEmFine; }

    uint32_t NominalGlyph(char32_t c) const;  // 0 when not mapped
    int32_t GlyphAdvance(uint32_t glyph) const;

    struct TExtents {
        int32_t XBearing = 0, YBearing = 0;  // top left of the ink, y up
        int32_t Width = 0, Height = 0;       // height negative (downwards)
    };
    TExtents GlyphExtents(uint32_t glyph) const;

private:
    const TShapeFace& FFace;
    hb_font_t* FFont = nullptr;  // owned
    int32_t FEmFine = 0;
};
