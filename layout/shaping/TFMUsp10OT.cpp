/*
 * Adds OpenType features to the shaping of items. Itemizing gives every item a script tag and the
 * analysis a language system; for shaping, each feature range of an item's string becomes a
 * character count with a feature list. The lists are handles to entries of the application's
 * features cache, and the machine gives them back when its items are freed or it dies. An analysis
 * found already shaped passes no itemizing here, so the language system is then read from it and
 * lists are fetched only on demand.
 */
#include "layout/shaping/TFMUsp10OT.h"

#include "layout/shaping/TOpenTypeFeaturesCache.h"
#include "layout/shaping/TScriptCaches.h"
#include "platform/shaping/OpenTypeTag.h"
#include "platform/shaping/TShapeFace.h"

#include <algorithm>

TFMUsp10OT::TFMUsp10OT() = default;

// Gives the lists back here because a virtual FreeItems called from a base destructor would no
// longer reach this class.
TFMUsp10OT::~TFMUsp10OT()
{
    ReleaseRanges();
}

void TFMUsp10OT::Recycle()
{
    TFMUsp10a::Recycle();
    tagLangSys = 0;
}

void TFMUsp10OT::ReleaseRanges()
{
    if (FTextRangeProperties.empty())
        return;
    TOpenTypeFeaturesCache& cache = OpenTypeFeaturesCache();
    for (const std::vector<TCacheHandle>& lists : FTextRangeProperties)
        for (const TCacheHandle& rp : lists)
            if (!rp.IsNull())
                cache.Release(rp);
    FTextRangeProperties.clear();
}

void TFMUsp10OT::FreeItems()
{
    TFMUsp10a::FreeItems();
    ReleaseRanges();
}

void TFMUsp10OT::Itemize()
{
    TFMUsp10a::Itemize();
    for (int32_t i = 0; i < W->nItems; ++i)
        if (W->Items[size_t(i)].a.ScriptTag == 0)
            W->Items[size_t(i)].a.ScriptTag = OpenTypeTag::Latn;
    // Dropping a handle does not release it in the cache, so uses from an earlier text must be
    // given back before this point.
    FTextRangeProperties.assign(size_t(W->nItems), {});
    tagLangSys = FormatLangSys();
    // Recorded in the shared analysis so that a machine which later finds it shaped can take the
    // tag in AnalysisTaken.
    W->LangSysTag = tagLangSys;
}

// The format's font state has it for the language the format had then.
uint32_t TFMUsp10OT::FormatLangSys() const
{
    const int32_t lang = CurrentFormat().Lang;
    if (FFontsLangSysTag != 0 && lang == FFontsLang)
        return FFontsLangSysTag;
    return LangSysOfLanguage(lang);
}

// The empty text's analysis is every key's: its language system is the
// format's.
void TFMUsp10OT::AnalysisTaken()
{
    tagLangSys = W->nItems == 0 ? FormatLangSys() : W->LangSysTag;
}

bool TFMUsp10OT::HasFeature(uint32_t script, uint32_t tag)
{
    bool exists = false;
    ScriptCaches().HasFeature(ScriptCache(), script, tag, exists);
    return exists;
}

void TFMUsp10OT::ApplyKerning(int32_t i)
{
    // The test is made for "latn" whatever the item's own script, so all items of a font are
    // treated alike.
    if (!HasFeature(OpenTypeTag::Latn, OpenTypeTag::FromChars("kern")))
        ApplyKerningPairs(i);
}

bool TFMUsp10OT::GetCanSmallCaps()
{
    return HasFeature(OpenTypeTag::Latn, OpenTypeTag::FromChars("smcp"));
}

const std::vector<TCacheHandle>& TFMUsp10OT::RangeProperties(int32_t i)
{
    const TSchrift& format = CurrentFormat();
    const bool smCap = format.GetFontStyle(TSchrift::fsSmallCaps) == 1 && GetCanSmallCaps();
    // GetCanCaps answers false in this class, so cap stays false unless a descendant overrides it.
    const bool cap = format.GetFontStyle(TSchrift::fsCaps) == 1 && GetCanCaps();
    TOpenTypeFeaturesCache& cache = OpenTypeFeaturesCache();
    const TOpenTypeString& text = W->Strs[size_t(i)];
    // An analysis found shaped has fetched no lists yet.
    if (FTextRangeProperties.size() < size_t(nItems))
        FTextRangeProperties.resize(size_t(nItems));
    std::vector<TCacheHandle>& lists = FTextRangeProperties[size_t(i)];
    lists.resize(size_t(std::max(1, text.cRanges())));
    if (text.cRanges() <= 1) {
        // A handle kept from an earlier call may have lost its cache entry, so it is checked
        // before each use.
        if (lists[0].IsNull() || cache.IndexOf(lists[0]) < 0)
            lists[0] = cache.Get(format, cap, smCap);
        return lists;
    }
    cache.MaxFeatureRanges = std::max(cache.MaxFeatureRanges, text.cRanges());
    // A copy, so that setting the flags of one range leaves the machine's format as it is.
    TSchrift rangeFormat = format;
    for (int32_t r = 0; r < text.cRanges(); ++r)
        if (lists[size_t(r)].IsNull() || cache.IndexOf(lists[size_t(r)]) < 0) {
            rangeFormat.OTFlags = text.F()[size_t(r)];
            lists[size_t(r)] = cache.Get(rangeFormat, cap, smCap);
        }
    return lists;
}

std::vector<TFeatureRange> TFMUsp10OT::FeatureRanges(int32_t i)
{
    const std::vector<TCacheHandle>& lists = RangeProperties(i);
    const TOpenTypeString& text = W->Strs[size_t(i)];
    TOpenTypeFeaturesCache& cache = OpenTypeFeaturesCache();
    std::vector<TFeatureRange> ranges;
    for (size_t r = 0; r < lists.size(); ++r) {
        TFeatureRange range;
        range.Chars = text.cRanges() <= 1 ? text.Len() : text.RangeChars()[r];
        // Without records the range goes on with no features, but it is still added so that the
        // character counts cover the whole text.
        if (const std::vector<TFeatureRecord>* records = cache.Records(lists[r]))
            range.Features = *records;
        ranges.push_back(std::move(range));
    }
    return ranges;
}

int32_t TFMUsp10OT::GetNAlternates(const QString& s, uint32_t featureTag)
{
    TOpenTypeString text;
    // The flag is set before Append so that the characters come in under the format's own
    // features.
    text.SetCurrentFlag(CurrentFormat().OTFlags);
    text.Append(s);
    Analyse(text);
    if (nItems < 1 || W->Glyphs[0].empty())
        return 0;
    return ShapingFont().Face().AlternateCount(W->Items[0].a.ScriptTag, tagLangSys, featureTag, W->Glyphs[0][0]);
}
