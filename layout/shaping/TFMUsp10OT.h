#pragma once

#include "layout/shaping/TFMUsp10a.h"

#include <vector>

// The machine used when OpenType shaping is in force: items carry their
// OpenType script tag ("latn" for text without a script) and are shaped in
// the language system of the format's language, each feature range of the
// item's string with the feature list the shared features cache gives for
// its flags (the machine holds a use of each list). The legacy kerning
// pairs apply only to fonts without a "kern" feature for "latn".
class TFMUsp10OT : public TFMUsp10a {
public:
    TFMUsp10OT();
    ~TFMUsp10OT() override;

    void Recycle() override;
    bool GetCanSmallCaps() override;
    bool GetCanCaps() override { return false; }

    bool HasFeature(uint32_t script, uint32_t tag);
    // The item's feature lists, one per feature range, fetched again where
    // the cache gave a list to other flags.
    const std::vector<TCacheHandle>& RangeProperties(int32_t i);
    // Alternates of the first glyph of s under featureTag.
    int32_t GetNAlternates(const QString& s, uint32_t featureTag);
    uint32_t TagLangSys() const { return tagLangSys; }

protected:
    void Itemize() override;
    void FreeItems() override;
    void ApplyKerning(int32_t i) override;
    std::vector<TFeatureRange> FeatureRanges(int32_t i) override;
    uint32_t LangSysTag() const override { return tagLangSys; }
    uint8_t MachineKind() const override { return 1; }
    void AnalysisTaken() override;

private:
    void ReleaseRanges();
    uint32_t FormatLangSys() const;

    uint32_t tagLangSys = 0;
    std::vector<std::vector<TCacheHandle>> FTextRangeProperties;
};
