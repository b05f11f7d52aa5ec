/*
 * Cuts text into items of one bidi level and one script, each with its direction and OpenType
 * script tag. Levels are found first, because a weak character may take its script only from
 * characters at its own level. ScriptItemize answers short texts from a memo on each thread and
 * sends the rest to ItemizeFresh, so whatever influences the result must be part of the memo's
 * key. VisualToLogicalOrder stands apart and turns a list of levels into display order.
 */
#include "platform/shaping/ScriptItemize.h"

#include "platform/shaping/OpenTypeTag.h"

#include <hb-ot.h>
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uscript.h>

#include <QHash>
#include <atomic>
#include <memory>
#include <unordered_map>

namespace {

struct TBidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// One strong character of each direction stands for an inverted boundary.
constexpr char16_t StrongLtr[] = u"a";
constexpr char16_t StrongRtl[] = u"\u05D0";

std::vector<uint8_t> BidiLevels(QStringView text, uint8_t baseLevel, const TItemizeControl& control)
{
    const int32_t length = int32_t(text.size());
    // Only the parity of baseLevel counts: 2 is treated as 0. These levels are the answer whenever
    // ICU fails.
    std::vector<uint8_t> levels(size_t(length), baseLevel & 1);
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, TBidiCloser> bidi(ubidi_openSized(length, 0, &error));
    if (U_FAILURE(error))
        return levels;
    const bool rtl = baseLevel & 1;
    const char16_t* opposite = rtl ? StrongLtr : StrongRtl;
    // The context must be set before ubidi_setPara, which applies it. With fInvertPreBoundDir in
    // left-to-right text, a leading "!" before a Hebrew letter stands between two right-to-left
    // characters and gets level 1; without it the "!" stays at 0. ICU keeps the pointers, not
    // copies, hence the static arrays.
    ubidi_setContext(bidi.get(), control.fInvertPreBoundDir ? opposite : nullptr,
                     control.fInvertPreBoundDir ? 1 : 0, control.fInvertPostBoundDir ? opposite : nullptr,
                     control.fInvertPostBoundDir ? 1 : 0, &error);
    // ICU calls do nothing once error holds a failure, so the one check after this call covers
    // ubidi_setContext too.
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.utf16()), length, UBiDiLevel(baseLevel & 1),
                  nullptr, &error);
    if (U_FAILURE(error))
        return levels;
    const UBiDiLevel* resolved = ubidi_getLevels(bidi.get(), &error);
    if (U_FAILURE(error) || !resolved)
        return levels;
    levels.assign(resolved, resolved + length);
    return levels;
}

bool IsWeakScript(int32_t script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_INVALID_CODE;
}

// The script of each code unit, low surrogates taking their pair's.
std::vector<int32_t> RawScripts(QStringView text)
{
    std::vector<int32_t> scripts(size_t(text.size()), USCRIPT_COMMON);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(UChar32(c), &error);
        scripts[size_t(i)] = U_SUCCESS(error) ? int32_t(script) : int32_t(USCRIPT_COMMON);
        if (pair) {
            // Both halves carry the same script, so indexes stay in step with the levels, which
            // are also per code unit.
            scripts[size_t(i + 1)] = scripts[size_t(i)];
            ++i;
        }
    }
    return scripts;
}

// Rule 2: weak characters join the item before them at their level, else
// the next real script at their level.
std::vector<int32_t> ResolvedScripts(QStringView text, const std::vector<uint8_t>& levels)
{
    std::vector<int32_t> scripts = RawScripts(text);
    const size_t n = scripts.size();
    for (size_t i = 0; i < n; ++i) {
        if (!IsWeakScript(scripts[i]))
            continue;
        // The item before has already been resolved in this same pass, so a script travels along a
        // row of weak characters: in "a, b" the comma takes Latin from the a, then the space takes
        // it from the comma.
        if (i > 0 && levels[i - 1] == levels[i] && !IsWeakScript(scripts[i - 1])) {
            scripts[i] = scripts[i - 1];
            continue;
        }
        // Reached when nothing before can lend a script, as at the start of a level: in "(abc" the
        // bracket takes Latin from the a. The search ends where the level changes.
        for (size_t j = i + 1; j < n && levels[j] == levels[i]; ++j)
            if (!IsWeakScript(scripts[j])) {
                scripts[i] = scripts[j];
                break;
            }
    }
    // Inherited and invalid codes left over become Common, so they do not split items among
    // themselves and ScriptTagOf has one weak value to test.
    for (int32_t& script : scripts)
        if (IsWeakScript(script))
            script = USCRIPT_COMMON;
    return scripts;
}

uint32_t ScriptTagOf(int32_t script)
{
    if (script == USCRIPT_COMMON)
        return 0;
    const hb_script_t hbScript = hb_script_from_string(uscript_getShortName(UScriptCode(script)), -1);
    hb_tag_t tags[3];
    // Goes in as the room in tags and comes back as the number written.
    unsigned int count = 3;
    hb_ot_tags_from_script_and_language(hbScript, HB_LANGUAGE_INVALID, &count, tags, nullptr, nullptr);
    // HarfBuzz puts the preferred tag first: Devanagari yields dev3, dev2, deva, and dev3 is kept.
    return count > 0 ? OpenTypeTag::FromHb(tags[0]) : 0;
}

TScriptAnalysis AnalysisOf(int32_t script, uint8_t level)
{
    TScriptAnalysis a;
    a.Script = script;
    a.ScriptTag = ScriptTagOf(script);
    a.Level = level;
    a.fRTL = a.fLayoutRTL = level & 1;
    return a;
}

std::vector<TScriptItem> ItemizeFresh(QStringView text, uint8_t baseLevel, const TItemizeControl& control)
{
    std::vector<TScriptItem> items;
    const int32_t length = int32_t(text.size());
    if (length > 0) {
        const std::vector<uint8_t> levels = BidiLevels(text, baseLevel, control);
        const std::vector<int32_t> scripts = ResolvedScripts(text, levels);
        for (int32_t i = 0; i < length; ++i) {
            const bool lowOfPair = i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
            // An item starts where level or script changes, but never inside a surrogate pair. Two
            // Latin letters, a space and two Hebrew letters at base level 0 give items at 0 and 3.
            if (i > 0 && (lowOfPair || (levels[i] == levels[i - 1] && scripts[i] == scripts[i - 1])))
                continue;
            items.push_back({i, AnalysisOf(scripts[size_t(i)], levels[size_t(i)])});
        }
    }
    // The closing item marks the end of the last real one, so an item's end is always the next
    // one's iCharPos. Empty text yields this item alone.
    TScriptItem closing;
    closing.iCharPos = length;
    items.push_back(closing);
    return items;
}

// Short texts (a line's runs are mostly words, and words recur) are
// answered from a memo per thread; it forgets everything when full.
struct TItemizeKey {
    // An owned copy, since the entry outlives the view the caller passed.
    QString Text;
    uint8_t BaseLevel = 0;
    bool Pre = false, Post = false;
    bool operator==(const TItemizeKey&) const = default;
};

struct TItemizeKeyHash {
    size_t operator()(const TItemizeKey& key) const
    {
        return qHash(key.Text) ^ (size_t(key.BaseLevel) << 2 | size_t(key.Pre) << 1 | size_t(key.Post));
    }
};

constexpr qsizetype MemoLongestText = 64;
constexpr size_t MemoCapacity = 4096;
// Atomic because the switch is shared by all threads, while each has its own memo.
std::atomic<bool> MemoEnabled{true};

}  // namespace

void SetScriptItemizeMemo(bool on)
{
    // Switching off only bypasses the memos; their entries stay and serve again once it is back
    // on.
    MemoEnabled = on;
}

std::vector<TScriptItem> ScriptItemize(QStringView text, uint8_t baseLevel, const TItemizeControl& control)
{
    if (!MemoEnabled || text.size() > MemoLongestText)
        return ItemizeFresh(text, baseLevel, control);
    thread_local std::unordered_map<TItemizeKey, std::vector<TScriptItem>, TItemizeKeyHash> memo;
    TItemizeKey key{text.toString(), baseLevel, control.fInvertPreBoundDir, control.fInvertPostBoundDir};
    if (const auto found = memo.find(key); found != memo.end())
        return found->second;
    // Emptied before the insertion, so the memo never holds more than MemoCapacity entries.
    if (memo.size() >= MemoCapacity)
        memo.clear();
    std::vector<TScriptItem> items = ItemizeFresh(text, baseLevel, control);
    memo.emplace(std::move(key), items);
    return items;
}

// Element v of the result is the logical index shown at visual position v: levels 0, 1, 1, 0 give
// 0, 2, 1, 3.
std::vector<int32_t> VisualToLogicalOrder(const std::vector<uint8_t>& levels)
{
    std::vector<int32_t> order(levels.size());
    if (!levels.empty())
        ubidi_reorderVisual(levels.data(), int32_t(levels.size()), order.data());
    return order;
}
