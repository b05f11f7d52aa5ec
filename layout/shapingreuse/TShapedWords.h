#pragma once

#include "core/format/TSchrift.h"
#include "layout/shaping/TOpenTypeString.h"
#include "platform/fonts/TFontKey.h"
#include "platform/shaping/ScriptItemize.h"
#include "platform/shaping/ShapeItem.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

class TDesignSchrift;
class TFontStore;

// What the shaping machines computed for one text in one format: the
// script items with their glyphs, cluster maps, visual attributes and
// shaped lengths, and, once a machine measured it, the placement. Per-item
// arrays are indexed by logical item number. Never changed once made,
// except that the placement is added by the first machine that measures
// (every machine of the same key places alike).
struct TShapedWord {
    std::vector<TScriptItem> Items;  // without the closing item
    int32_t nItems = -1;
    std::vector<int32_t> cGlyphs;
    std::vector<std::vector<uint32_t>> Glyphs;
    std::vector<std::vector<uint16_t>> LogClust;
    std::vector<std::vector<uint16_t>> VisAttr;
    std::vector<int32_t> VisualToLogical;
    std::vector<TOpenTypeString> Strs;
    std::vector<std::vector<int32_t>> ShapedAdvance;      // fine units
    std::vector<std::vector<TGlyphOffset>> ShapedOffset;  // fine units
    uint32_t LangSysTag = 0;                              // the language system the items were shaped in
    bool Placed = false;
    std::vector<std::vector<int32_t>> Advance;      // logical units
    std::vector<std::vector<TGlyphOffset>> GOffset; // logical units
    std::vector<TItemAbc> ItemABC;                  // logical units
};

// Everything besides the text that a machine's analysis and placement read.
struct TShapedWordKey {
    TSchrift Format;  // colour, underline and offset left undefined: they change no glyph
    uint8_t Machine = 0;  // the machine's kind: 0 without, 1 with OpenType features
    bool CanShape = false;
    bool AbsatzRTL = false;
    uint8_t BaseLevel = 0;
    bool InvertPre = false, InvertPost = false;
    int32_t Level = 0;  // the shaping level the system offers
};

// The font state a format gives a machine: its design font, the font Print
// selects and the text metrics (fine units).
struct TFormatFonts {
    std::shared_ptr<const TDesignSchrift> DS;
    TFontKey DeviceFont;
    int32_t Ascent = 0, Descent = 0, ExternalLeading = 0, InternalLeading = 0;
    uint32_t LangSysTag = 0;  // of the format's language: "dflt" for none
};

// What the shaping machines computed, kept across runs, lines and layout
// steps: a line makes a machine per run, and words and formats recur. Texts
// are keyed by their characters, their feature ranges with the flags of
// each, the whole format and the machine's direction state, so a result
// never reaches a text in another font, size, feature set or language. At
// most Capacity texts are kept: a full store forgets them all (machines
// keep what they hold). Formats keep their font state, the last
// FormatCapacity of them. One per application context, whose font store
// stays the same for its lifetime (Global<TShapedWords>()). Used from the
// thread that made it; on any other thread nothing is found or kept, so
// such a machine computes everything itself.
class TShapedWords {
public:
    TShapedWords();
    ~TShapedWords();

    // The analysis kept for text under key; nullptr when there is none.
    // FormatHash is ShapingFormatHash(key.Format).
    std::shared_ptr<TShapedWord> Find(const TShapedWordKey& key, size_t formatHash, const TOpenTypeString& text) const;
    void Keep(const TShapedWordKey& key, size_t formatHash, const TOpenTypeString& text,
              std::shared_ptr<TShapedWord> word);
    // The analysis of the empty text, the same under every key: no item.
    const std::shared_ptr<TShapedWord>& EmptyWord() const { return FEmpty; }
    // Whether this thread may use the store.
    bool Usable() const { return Enabled() && OnOwnThread(); }
    // The font state of a format; throws EFontError as the font store does.
    TFormatFonts FontsOf(TFontStore& fonts, const TSchrift& format);
    void Clear();
    size_t Size() const { return FWords.size(); }

    // Off: nothing is kept (for comparing with the machines that make
    // everything themselves).
    static void SetEnabled(bool on);
    static bool Enabled();

    static constexpr size_t Capacity = 8192;
    static constexpr size_t FormatCapacity = 16;

private:
    struct TEntry {
        TShapedWordKey Key;
        TOpenTypeString Text;
        std::shared_ptr<TShapedWord> Word;
    };

    std::unordered_multimap<size_t, TEntry> FWords;
    bool OnOwnThread() const { return std::this_thread::get_id() == FThread; }

    std::shared_ptr<TShapedWord> FEmpty;  // never changed
    std::thread::id FThread;              // the thread that made the store
    std::vector<std::pair<TSchrift, TFormatFonts>> FFormats;  // most recent last
};

TShapedWords& ShapedWords();

// The format with what changes no glyph left undefined.
TSchrift ShapingFormatOf(const TSchrift& format);
// Whether two formats agree in what changes glyphs.
bool SameShapingFormat(const TSchrift& a, const TSchrift& b);
size_t ShapingFormatHash(const TSchrift& format);
// The OpenType language system of a language id ("dflt" for none).
uint32_t LangSysOfLanguage(int32_t lang);
// The font state of a format, made afresh.
TFormatFonts MakeFormatFonts(TFontStore& fonts, const TSchrift& format);
