#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// Metrics of a face at its design size, in font units, with the meanings a
// Windows text-metric record gives them.
struct TDesignMetrics {
    int32_t UnitsPerEm = 0;
    int32_t Ascent = 0;           // OS/2 winAscent (hhea ascender without OS/2)
    int32_t Descent = 0;          // OS/2 winDescent, positive below the baseline
    int32_t InternalLeading = 0;  // Ascent + Descent - UnitsPerEm; may be negative
    int32_t ExternalLeading = 0;  // hhea line gap less the room the win cell adds to the hhea cell; >= 0
    int32_t AveCharWidth = 0;     // OS/2 xAvgCharWidth
    int32_t MaxCharWidth = 0;     // hhea advanceWidthMax
    int32_t UnderlinePosition = 0;  // top of the underline, negative below the baseline
    int32_t UnderlineThickness = 0;
    int32_t StrikeoutPosition = 0;  // top of the strike-out line above the baseline
    int32_t StrikeoutSize = 0;
    // Character range as a Windows font reports it: the break character is
    // the space, the default character (measured for characters outside the
    // range) lies just below it, and the first character below that.
    char16_t FirstChar = 0x1E;
    char16_t LastChar = 0;
    char16_t DefaultChar = 0x1F;
    char16_t BreakChar = 0x20;
    bool Outline = true;       // scalable outlines
    bool SymbolCmap = false;   // characters 0x20-0xFF live at U+F020-U+F0FF
};

// Widths of one glyph: A the room before its black box, B the black box,
// C the room after it. A + B + C is always the advance width.
struct TAbcWidths {
    int32_t A = 0, B = 0, C = 0;
    int32_t Advance() const { return A + B + C; }
    bool operator==(const TAbcWidths&) const = default;
};

// A glyph's black box (y up from the baseline) and advance, in font units;
// all zero but the advance for a glyph without outline.
struct TGlyphBox {
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    int32_t Advance = 0;
};

struct TKernPair {
    char32_t First;
    char32_t Second;
    int32_t Amount;  // font units; positive moves the characters apart
    bool operator==(const TKernPair&) const = default;
};

struct TCodeRange {
    char32_t First, Last;  // inclusive
    bool operator==(const TCodeRange&) const = default;
};

// One face of a font file opened with FreeType and read unhinted at its
// design size. All values are font units. Kerning pairs come from the legacy
// 'kern' table only, translated to characters through the character map.
// The character map, the pairs and the glyph boxes are read on first use.
class TFontFace {
public:
    // Throws EFontError when the file cannot be opened as a font.
    TFontFace(FT_LibraryRec_* library, const QString& file, int32_t faceIndex);
    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    const QString& File() const { return FFile; }
    int32_t FaceIndex() const { return FFaceIndex; }
    QString FamilyName() const;
    QString StyleName() const;
    QByteArray PostScriptName() const;  // empty when the face has none
    const TDesignMetrics& Metrics() const { return FMetrics; }
    uint32_t GlyphCount() const;

    // 0 (the missing glyph) when the font does not map c.
    uint32_t GlyphIndex(char32_t c) const;
    bool HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }
    TGlyphBox GlyphBox(uint32_t glyph) const;
    TAbcWidths GlyphAbc(uint32_t glyph) const;
    TAbcWidths CharAbc(char32_t c) const { return GlyphAbc(GlyphIndex(c)); }

    // Sorted by first, then second character.
    const std::vector<TKernPair>& KernPairs() const;
    int32_t KernAmount(char32_t first, char32_t second) const;
    // The mapped characters as ascending, non-touching ranges.
    const std::vector<TCodeRange>& Coverage() const;
    // Windows character sets the face supports by its OS/2 code-page bits,
    // in a fixed order that puts Western (0) first and symbol (2) last.
    const std::vector<uint8_t>& Charsets() const { return FCharsets; }

private:
    void ReadMetrics();
    void ReadCharsets();
    void ReadCharacterMap() const;

    FT_FaceRec_* FFace = nullptr;  // owned
    QString FFile;
    int32_t FFaceIndex = 0;
    TDesignMetrics FMetrics;
    std::vector<uint8_t> FCharsets;
    mutable std::unordered_map<uint32_t, TGlyphBox> FBoxes;
    mutable std::optional<std::vector<TCodeRange>> FCoverage;
    mutable std::optional<std::vector<TKernPair>> FKernPairs;
};
