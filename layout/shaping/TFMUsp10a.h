#pragma once

#include "layout/shaping/ClusterTexts.h"
#include "layout/shaping/TFMUsp10.h"
#include "platform/fonts/TFontKey.h"

#include <memory>

class TDesignSchrift;
class TFontFace;

// The concrete machine without OpenType features: to the analysis it adds
// the font of the format, placement in logical units (1/100 mm, each
// glyph's advance rounded by itself), the legacy kerning pairs and the
// letter width, justification spread over blanks, kashida points and
// letters, drawing with kashidas, caret positions and the ink box. Items
// are shaped with the script's own features but without "kern". Returned
// lengths are fine units.
class TFMUsp10a : public TFMUsp10 {
public:
    TFMUsp10a();
    ~TFMUsp10a() override;

    void SetSchrift(TSchrift& schr, bool absRTL, int32_t aFlags, bool doFreeAll) override;
    int32_t GetAscent() override { return FAscent; }
    int32_t GetDescent() override { return FDescent; }
    int32_t GetExternalLeading() override { return FExternalleading; }
    int32_t GetInternalLeading() override { return FInternalleading; }
    int32_t GetSuperPos() override { return FSuperPos; }
    int32_t GetSubPos() override { return FSubPos; }
    int32_t TextBreite(const TOpenTypeString& s, int32_t flg) override;
    void GetBlackBox(const TOpenTypeString& s, int32_t& y, int32_t& descent) override;
    void Print(TDeviceContext& dc, QPoint pt, int32_t* yOben, const TOpenTypeString& s) override;
    void GetCaretPoss(TDeviceContext& dc, TCaretZeile& cz, int32_t xinc, const TOpenTypeString& s,
                      bool withFirst) override;
    int32_t GetCharacterWidth(char32_t w) override;
    void GetABC(char32_t w, TLongABC& abc) override;
    int32_t ABCA(const TOpenTypeString& s) override;
    int32_t ABCC(const TOpenTypeString& s) override;
    int32_t EMWidth() override;

    void Measure(const TOpenTypeString& s);
    void JustifyItems(const TOpenTypeString& s);
    // Whether the machine's font state is that of format (what changes
    // glyphs agrees): SetSchrift to it looks nothing up.
    bool HasFontStateOf(const TSchrift& format) const;
    void Recycle() override;

    // The font Print selects: the format's face at its size (67 % for
    // super- and subscripts), height in logical units.
    const TFontKey& DeviceFont() const { return FDeviceFont; }
    // Placement of the current analysis, logical units.
    const std::vector<int32_t>& ItemAdvance(int32_t i) const { return W->Advance[size_t(i)]; }
    const std::vector<int32_t>& ItemAdvanceJustify(int32_t i) const { return JustAdvance(i); }
    const std::vector<TGlyphOffset>& ItemOffset(int32_t i) const { return W->GOffset[size_t(i)]; }
    const TItemAbc& ItemAbcOf(int32_t i) const { return Abcs()[size_t(i)]; }

protected:
    void FreeAll() override;
    virtual void Place(int32_t i);
    virtual void ApplyKerning(int32_t i);
    void ApplyKerningPairs(int32_t i);
    void TakeFontState(const TSchrift& schr);

    std::shared_ptr<const TDesignSchrift> DS;  // shared with machines of the same format
    TSchrift FFontsFormat;           // the shaping format the font state below was taken for
    bool FHasFontState = false;
    int32_t FFontsLang = 0;          // the language the format had when its font state was taken
    uint32_t FFontsLangSysTag = 0;   // its language system

private:
    const TFontFace& DeviceFace() const;
    int32_t LetterWidthLu() const;  // 0 when the format has none
    const TItemAbc* FirstVisualAbc(const TOpenTypeString& s);  // nullptr for no item
    void PlaceWord();
    // The advances drawn: the justified ones, or as placed.
    const std::vector<int32_t>& JustAdvance(int32_t i) const;
    const std::vector<TItemAbc>& Abcs() const { return FAbcOwned ? FOwnAbc : W->ItemABC; }
    TItemAbc& OwnAbc(int32_t i);  // the machine's copy, made on first change
    void JustifyItem(int32_t i);
    int32_t PrintKashida(TDeviceContext& dc, int32_t x, int32_t y, int32_t r);
    // The clusters of item r whose text a file must be told (none unless
    // the device keeps it).
    std::vector<TClusterText> ClusterTextsToTell(const TDeviceContext& dc, int32_t r) const;
    int32_t CaretX(int32_t r, int32_t k, bool trailing) const;

    TFontKey FDeviceFont;
    int32_t FAscent = 0, FDescent = 0, FExternalleading = 0, FInternalleading = 0;  // fine units
    int32_t FSuperPos = 30, FSubPos = 16;  // per cent of the size
    int32_t FEMSquare = -1;                // fine units; -1 not measured
};
