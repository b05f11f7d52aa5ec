#pragma once

#include "layout/shaping/TCacheHandle.h"
#include "layout/shaping/TFontMachine.h"
#include "layout/shapingreuse/TShapedWords.h"
#include "platform/shaping/FallbackShaping.h"
#include "platform/shaping/ScriptItemize.h"
#include "platform/shaping/ShapeItem.h"

#include <memory>
#include <vector>

class TShapeFont;

// The analysing half of the shaping machines: splits a text into script
// items, orders them visually and shapes each into glyphs with cluster map
// and visual attributes. The analysis belongs to one text (Str) and stays
// until another text is asked for, the format changes with doFreeAll, the
// direction is inverted or a boundary direction set. Analyses are shared
// through the application's shaped words: a text analysed before under
// the same format and direction state is taken from there, and only what
// justification changes is the machine's own. Per-item arrays are indexed
// by logical item number; glyphs of an item are in visual order. Shaped
// lengths are kept in fine units until the descendant places them. Never
// created by itself.
class TFMUsp10 : public TFontMachine {
public:
    TFMUsp10();
    ~TFMUsp10() override;

    void SetSchrift(TSchrift& schr, bool absRTL, int32_t aFlags, bool doFreeAll) override;
    int32_t GetnJust(const TOpenTypeString& s) override;
    int32_t GetnArabJust(const TOpenTypeString& s) override;
    int32_t GetnChar(const TOpenTypeString& s) override;
    void SetJust(double j, double a, double c) override;
    int32_t GetMinKashidaWidth() override;
    uint16_t GetKashidaGlyph() override;
    bool Accept(const QString& s) override;
    bool AcceptNext(const QString& text, char32_t next) override;
    bool IsRTL() override;
    bool TextIsRTL(const TOpenTypeString& s) override;
    void SetInvertDirection(bool value) override;
    void InvertPreBoundDir() override;
    void InvertPostBoundDir() override;

    void Analyse(const TOpenTypeString& s);
    // Ready for another run, as a machine just made but for the font state
    // of its format (see TFontMachinePool).
    virtual void Recycle();
    int32_t GetnCharI(int32_t i) const;
    int32_t GetnJustI(int32_t i) const;
    int32_t GetnArabJustI(int32_t i) const;

    // What the analysis holds, for the engine and for tests.
    int32_t ItemCount() const { return nItems; }
    const TScriptItem& Item(int32_t i) const { return W->Items[size_t(i)]; }
    const std::vector<uint32_t>& ItemGlyphs(int32_t i) const { return W->Glyphs[size_t(i)]; }
    const std::vector<uint16_t>& ItemLogClust(int32_t i) const { return W->LogClust[size_t(i)]; }
    const std::vector<uint16_t>& ItemVisAttr(int32_t i) const { return VisAttrs()[size_t(i)]; }
    const std::vector<int32_t>& ItemVisualToLogical() const { return W->VisualToLogical; }
    const TOpenTypeString& ItemString(int32_t i) const { return W->Strs[size_t(i)]; }
    // Items shaped since the machine was made (not those found shaped).
    int32_t ShapeCount() const { return FShapeCount; }

protected:
    // Justification's change of a visual attribute: the machine's own.
    virtual void SetVisAttr(int32_t i, int32_t j, uint16_t value);
    virtual void Itemize();
    virtual void Shape(int32_t i);
    // Makes sure the machine's shaping font is at hand (the script cache
    // handle is valid); the measuring context needs no font selected.
    virtual void SelectFont();
    virtual void FreeAll();
    virtual void FreeItems();
    // The feature ranges and language system an item is shaped with.
    virtual std::vector<TFeatureRange> FeatureRanges(int32_t i);
    virtual uint32_t LangSysTag() const;
    // The machine's kind in the shaped words' keys.
    virtual uint8_t MachineKind() const { return 0; }
    // An analysis was taken (made or found) for Str.
    virtual void AnalysisTaken() {}

    void AnalyseAfresh();
    // The key of the current format and direction state; the format part
    // is made again only when the format changed.
    const TShapedWordKey& WordKey();
    const std::vector<std::vector<uint16_t>>& VisAttrs() const { return FVisAttrOwned ? FOwnVisAttr : W->VisAttr; }
    void ShapePlain(int32_t i);
    void Keep(int32_t i, const TShapedItem& shaped);  // the item's shaping result
    void KeepWithFallbacks(int32_t i, TShapedItem shaped, const TItemShaper& shape);
    int32_t SumOverItems(const TOpenTypeString& s, int32_t (TFMUsp10::*countOfItem)(int32_t) const);
    // The shaping font of the current format, fetched again when the cache
    // gave its entry to another font.
    const TShapeFont& ShapingFont();
    TCacheHandle ScriptCache();
    const TSchrift& CurrentFormat() const;

    TOpenTypeString Str;
    bool CanShape = false;
    TItemizeControl ScriptControl;
    uint8_t FBaseLevel = 0;  // bidi paragraph level of the itemizing
    TCacheHandle FScriptCache;
    std::shared_ptr<TShapedWord> W;  // the analysis of Str; null: none
    TShapedWordKey FKey;             // of the last analysis taken from the shaped words
    size_t FKeyFormatHash = 0;
    bool FKeyMade = false;
    int32_t nItems = -1;             // -1: no analysis
    std::vector<std::vector<uint16_t>> FOwnVisAttr;  // W's, as justification changed them
    bool FVisAttrOwned = false;
    std::vector<std::vector<int32_t>> AdvanceJustify;  // logical units; only when justified
    bool FJustifiedOwn = false;  // AdvanceJustify holds the justified advances (else W's advances)
    std::vector<TItemAbc> FOwnAbc;  // W's, as justification changed them; logical units
    bool FAbcOwned = false;
    bool FPlaced = false;
    bool FJustified = false;
    static constexpr int32_t NotAsked = int32_t(0x80000001);
    int32_t FMinKashidaWidth = NotAsked;  // logical units
    uint16_t FKashidaGlyph = 0;           // 0: not asked yet
    int32_t FShapeCount = 0;
};
