#pragma once

#include "core/format/TSchrift.h"
#include "document/text/markup/TDCFileDispatcher.h"

#include <QString>
#include <cstdint>
#include <memory>

class TDChild;
class TDesignSchrift;
class TFontStore;

// Finds the next character from a position on that the font in force there
// cannot show: a font that is not installed shows none of its characters
// (whatever another font could show), an installed one those its character
// map lacks. Controls and the plain space are never reported.
class TSearchMissingGlyph : public TDCFileDispatcher {
public:
    TSearchMissingGlyph(TDCFile& AF, TFontStore& fonts);
    ~TSearchMissingGlyph() override;

    // 1 found (its first and last byte in AResA, AResB), 0 none, -1 Esc
    // stopped the walk. AbortOwner is the window whose keys are watched.
    int32_t Execute(int32_t AA, int32_t& AResA, int32_t& AResB, const void* AbortOwner = nullptr);

protected:
    void DoChar(char32_t C, int32_t A, int32_t B) override;

private:
    void LoadFont(const TSchrift& S);

    TFontStore& FFonts;
    int32_t* ResA = nullptr;
    int32_t* ResB = nullptr;
    int32_t Res = 0;
    bool FHaveFont = false;  // LSch holds the font of the last character
    TSchrift LSch;
    std::unique_ptr<TDesignSchrift> DS;
    bool FontExists = false;
};

// Whether the family is installed: it resolves to itself, or to its metric
// twin, which is what every machine lays out and prints in its place.
bool FontInstalled(TFontStore& fonts, const QString& family);

// The window's search for the next missing glyph from the caret: the busy
// cursor and the status line while it runs; a found character is selected,
// caret after it. The result as Execute's.
int32_t SearchMissingGlyph(TDChild& W);
