#pragma once

#include "core/format/TSchrift.h"
#include "layout/fonts/FontObjects.h"
#include "layout/fonts/TFontData.h"
#include "platform/fonts/TFontFace.h"
#include "platform/fonts/TFontKey.h"

#include <QString>
#include <cstdint>

class TDeviceContext;
class TFontStore;

// A character format's font measured at its design size: Get loads the
// metrics in design units into D (from the program's twelve-entry FontCache
// when they were read before) and sets the scale LSize, fine layout units
// (1/10000 mm) per design unit times 100, so that widths are the same on
// every device. After Get, D's ascent, descent and leadings are in fine
// units already; widths are scaled as they are asked for. The vertical shift
// of the format is kept in fine units too. Holds one font object, at the
// design size, at a time.
class TDesignSchrift {
public:
    explicit TDesignSchrift(TFontStore& fonts);
    // Made and loaded at once; s must be complete (no field left unset).
    // Throws EFontError when no font at all can be opened.
    TDesignSchrift(TFontStore& fonts, const TSchrift& s, bool smallCaps = false);
    ~TDesignSchrift();
    TDesignSchrift(const TDesignSchrift&) = delete;
    TDesignSchrift& operator=(const TDesignSchrift&) = delete;

    void Get(const TSchrift& S, bool SmallCaps);
    void SelectFont() const;  // into FontDC

    int32_t ToSize(int32_t i) const { return int32_t(int64_t(i) * LSize / 100); }
    int32_t GetEMWidth() const { return ToSize(D.EMSqu); }

    TAbcWidths GetABC(char32_t Nr) const;
    int32_t GetCharacterWidth(char32_t Nr) const { return GetABC(Nr).Advance(); }
    int32_t Advance(char32_t c) const { return GetCharacterWidth(c); }
    int32_t GetTextExtentX(const QString& str) const;
    // The glyph's black box (y up from the baseline) and advance of c.
    TGlyphBox GetGlyphMetrics(char32_t c) const;
    bool HasGlyph(char32_t Ch) const;
    // Positive moves the two apart.
    int32_t GetKernAmount(char32_t K1, char32_t K2) const;
    const std::vector<TCodeRange>& GetGlyphset() const;
    // Tenths of a point.
    int32_t GetSubScriptPos() const;
    int32_t GetSuperScriptPos() const;
    // The same for a format without loading its metrics: every font loaded
    // keeps the positions Get gives it.
    static int32_t SubScriptPosOf(const TSchrift& s);
    static int32_t SuperScriptPosOf(const TSchrift& s);

    // A new font object for output on dc at sizeProz per cent of the
    // format's size; the caller owns it.
    TFontHandle GetDeviceSchrift(TDeviceContext& dc, int32_t sizeProz) const;
    // The device font key of s at proz per cent, height in logical units
    // (1/100 mm), superscript and subscript made smaller.
    static TFontKey GetDeviceSchrift(const TSchrift& s, int32_t proz);

    TFontData D;
    int32_t Wide = 0;   // letter spacing, fine units
    int32_t LSize = 0;  // fine units per design unit × 100
    int32_t Shift = 0;  // vertical shift, fine units; positive lowers the text
    // OpenType "kern" for "latn": the legacy pairs are not applied.
    bool HasOTKern() const { return D.HasOTKern; }
    const QString& FontName() const { return FFontName; }

private:
    bool LookUpCache(const TSchrift& S);
    void Build(const TSchrift& S);
    void ReadFace(const TFontKey& key);
    void ReadOutlineMetrics();
    void StoreInCache(const TFontKey& key, int64_t start);
    void Scale(const TSchrift& S, bool smallCaps);
    void UseFont(const TFontKey& key);
    int32_t BuiltInKern(char32_t K1, char32_t K2) const;
    TAbcWidths CharAbc(char32_t c) const;  // design units of FFace

    TFontStore& FFonts;
    const TFontFace* FFace = nullptr;  // in FFonts
    TFontKey FFontKey;                 // the key FFace was found for
    TFontHandle hFnt;                  // at the design size
    QString FFontName;
};
