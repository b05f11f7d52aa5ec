/*
 * Keeps shaping results and font states for reuse. A lookup hashes key and text into one number,
 * then compares both in full, so a hash collision costs time but returns no wrong word. Font
 * states sit in a short list ordered by last use. Find and Keep must get the same format hash for
 * the same key, and both do nothing while the store is off or on another thread.
 */
#include "layout/shapingreuse/TShapedWords.h"

#include "core/numbers/Units.h"
#include "core/tables/TLanguageArray.h"
#include "layout/fonts/TDesignSchrift.h"
#include "layout/fonts/TDesignSchriftShare.h"
#include "layout/shaping/ShapingFaces.h"
#include "layout/shaping/TScriptCaches.h"
#include "platform/TAppContext.h"
#include "platform/fonts/TFontScale.h"
#include "platform/fonts/TFontStore.h"
#include "platform/shaping/OpenTypeTag.h"

#include <QHash>
#include <algorithm>
#include <atomic>

namespace shaped_words_detail {

std::atomic<bool> Enabled{true};

// The shifts of the seed make the order of calls count, so fields must be mixed in one fixed
// order.
size_t Mix(size_t seed, size_t value)
{
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

bool SameFlags(const TOTFlags& a, const TOTFlags& b)
{
    return a.Flags[0] == b.Flags[0] && a.Flags[1] == b.Flags[1] && a.FAlternate == b.FAlternate &&
           a.FStyle == b.FStyle;
}

// Every field, set or not: a cache must not take two formats for one.
bool SameFormat(const TSchrift& a, const TSchrift& b)
{
    return a.Flags == b.Flags && a.NID == b.NID && a.Size == b.Size && a.Pos == b.Pos && a.Wide == b.Wide &&
           a.Charset == b.Charset && a.Underline == b.Underline && a.UnderlineOffset == b.UnderlineOffset &&
           a.Lang == b.Lang && a.Color == b.Color && SameFlags(a.OTFlags, b.OTFlags);
}

size_t HashOfFlags(size_t h, const TOTFlags& f)
{
    h = Mix(h, f.Flags[0]);
    h = Mix(h, f.Flags[1]);
    // The unsigned casts keep a negative value from spreading its sign bits over the other field.
    // FAlternate 3 and FStyle 2 give 3 * 256 + 2 = 770.
    return Mix(h, size_t(uint16_t(f.FAlternate)) << 8 | size_t(uint8_t(f.FStyle)));
}

// Pos, colour and the underline fields stay out, as SameShapingFormat ignores them too: formats it
// calls equal hash alike.
size_t HashOfFormat(size_t h, const TSchrift& s)
{
    h = Mix(h, s.Flags);
    h = Mix(h, size_t(uint16_t(s.NID)));
    h = Mix(h, size_t(uint32_t(s.Size)));
    h = Mix(h, size_t(uint32_t(s.Wide)));
    h = Mix(h, size_t(uint32_t(s.Charset)));
    h = Mix(h, size_t(uint32_t(s.Lang)));
    return HashOfFlags(h, s.OTFlags);
}

bool SameKey(const TShapedWordKey& a, const TShapedWordKey& b)
{
    return a.Machine == b.Machine && a.CanShape == b.CanShape && a.AbsatzRTL == b.AbsatzRTL &&
           a.BaseLevel == b.BaseLevel && a.InvertPre == b.InvertPre && a.InvertPost == b.InvertPost &&
           a.Level == b.Level && SameFormat(a.Format, b.Format);
}

// Characters, ranges and the flags of each range.
bool SameText(const TOpenTypeString& a, const TOpenTypeString& b)
{
    if (a.S() != b.S() || a.cRanges() != b.cRanges())
        return false;
    // Equal characters are not enough: the same letters split into other ranges, or with other
    // flags, may shape differently.
    for (size_t r = 0; r < a.F().size(); ++r)
        if (a.RangeChars()[r] != b.RangeChars()[r] || !SameFlags(a.F()[r], b.F()[r]))
            return false;
    return true;
}

size_t HashOf(const TShapedWordKey& key, size_t formatHash, const TOpenTypeString& text)
{
    size_t h = Mix(formatHash, qHash(QStringView(text.S())));
    // Each field has its own bits: Machine from 0, CanShape 2, AbsatzRTL 3, BaseLevel 4 to 11, the
    // inversions 12 and 13, Level from 16. Machine 1 with CanShape and BaseLevel 1, the rest 0,
    // gives 1 + 4 + 16 = 21.
    h = Mix(h, size_t(key.Machine) | size_t(key.CanShape) << 2 | size_t(key.AbsatzRTL) << 3 |
                   size_t(key.BaseLevel) << 4 | size_t(key.InvertPre) << 12 | size_t(key.InvertPost) << 13 |
                   size_t(uint32_t(key.Level)) << 16);
    for (size_t r = 0; r < text.F().size(); ++r) {
        h = Mix(h, size_t(uint32_t(text.RangeChars()[r])));
        h = HashOfFlags(h, text.F()[r]);
    }
    return h;
}

}  // namespace shaped_words_detail

// The design fonts kept let go of their font objects through the share's
// globals: made before this store, they go after it.
TShapedWords::TShapedWords() : FEmpty(std::make_shared<TShapedWord>()), FThread(std::this_thread::get_id())
{
    TAppContext::Current().Global<TDesignSchriftShare>();
    ScriptCaches();
    FEmpty->nItems = 0;
    FEmpty->Placed = true;
}

TShapedWords::~TShapedWords() = default;

// Switching off drops nothing: words kept before can be found again once it is on.
void TShapedWords::SetEnabled(bool on)
{
    shaped_words_detail::Enabled = on;
}

bool TShapedWords::Enabled()
{
    return shaped_words_detail::Enabled;
}

std::shared_ptr<TShapedWord> TShapedWords::Find(const TShapedWordKey& key, size_t formatHash,
                                                const TOpenTypeString& text) const
{
    using namespace shaped_words_detail;
    if (!Usable())
        return nullptr;
    const auto [first, last] = FWords.equal_range(HashOf(key, formatHash, text));
    for (auto it = first; it != last; ++it)
        if (SameKey(it->second.Key, key) && SameText(it->second.Text, text))
            return it->second.Word;
    return nullptr;
}

void TShapedWords::Keep(const TShapedWordKey& key, size_t formatHash, const TOpenTypeString& text,
                        std::shared_ptr<TShapedWord> word)
{
    if (!Usable())
        return;
    // Checked before adding, so the new word survives the clearing: the 8193rd leaves a store of
    // one. A key kept twice is stored twice and counts twice.
    if (FWords.size() >= Capacity)
        FWords.clear();
    FWords.emplace(shaped_words_detail::HashOf(key, formatHash, text), TEntry{key, text, std::move(word)});
}

void TShapedWords::Clear()
{
    FWords.clear();
    FFormats.clear();
}

TFormatFonts TShapedWords::FontsOf(TFontStore& fonts, const TSchrift& format)
{
    if (!Usable())
        return MakeFormatFonts(fonts, format);
    // Runs mostly keep the format of the run before: look from the end.
    for (auto it = FFormats.rbegin(); it != FFormats.rend(); ++it)
        if (shaped_words_detail::SameFormat(it->first, format)) {
            // Moves the format found to the end: of A B C D, finding B leaves A C D B. The front
            // is thus the one unused longest, which goes first when the list is full.
            if (it != FFormats.rbegin())
                std::rotate(it.base() - 1, it.base(), FFormats.end());
            return FFormats.back().second;
        }
    // Made before the list is touched: if this throws, no kept format is lost.
    TFormatFonts made = MakeFormatFonts(fonts, format);
    if (FFormats.size() >= FormatCapacity)
        FFormats.erase(FFormats.begin());
    FFormats.emplace_back(format, made);
    return made;
}

TShapedWords& ShapedWords()
{
    return TAppContext::Current().Global<TShapedWords>();
}

TSchrift ShapingFormatOf(const TSchrift& format)
{
    TSchrift key = format;
    // With these set to one value, formats that differ only in them become equal keys for
    // SameFormat.
    key.Pos = key.Underline = key.UnderlineOffset = key.Color = FormatAlgebra::NotSetInt;
    return key;
}

bool SameShapingFormat(const TSchrift& a, const TSchrift& b)
{
    return a.Flags == b.Flags && a.NID == b.NID && a.Size == b.Size && a.Wide == b.Wide && a.Charset == b.Charset &&
           a.Lang == b.Lang && shaped_words_detail::SameFlags(a.OTFlags, b.OTFlags);
}

size_t ShapingFormatHash(const TSchrift& format)
{
    return shaped_words_detail::HashOfFormat(0, format);
}

TFormatFonts MakeFormatFonts(TFontStore& fonts, const TSchrift& format)
{
    TFormatFonts made;
    made.DS = TAppContext::Current().Global<TDesignSchriftShare>().For(fonts, format);
    // At least 1, so a tiny size cannot give a height of 0. The same -emLu goes into the font key
    // and the scale, so the metrics fit the font selected.
    const int32_t emLu = std::max(1, FineToLu(ShapingEmFine(format)));
    made.DeviceFont = ShapingFontKey(format, -emLu);
    const TTextMetrics tm = TFontScale(fonts.Face(made.DeviceFont).Metrics(), -emLu).TextMetrics();
    made.Ascent = LuToFine(tm.Ascent);
    made.Descent = LuToFine(tm.Descent);
    made.ExternalLeading = LuToFine(tm.ExternalLeading);
    made.InternalLeading = LuToFine(tm.InternalLeading);
    made.LangSysTag = LangSysOfLanguage(format.Lang);
    return made;
}

uint32_t LangSysOfLanguage(int32_t lang)
{
    // An unset language skips the table; a 0 from either branch becomes the default tag below.
    const uint32_t tag = lang == FormatAlgebra::NotSetInt ? 0 : TLanguageArray::GetTagLangSys(lang);
    return tag == 0 ? OpenTypeTag::Dflt : tag;
}
