/*
 * Turns font keys into font files by building a fontconfig query, running it and copying the
 * answer out of the matched pattern. Resolve looks in a cache of names as asked, then in one of
 * trimmed and case-folded names, and matches only when both miss. On the way it records a
 * substitution when a twin or another family stands in. The two covering lookups keep caches of
 * their own and share MatchCovering, which gives no font where Resolve would settle for the
 * nearest one.
 */
#include "platform/fonts/TFontResolver.h"

#include "platform/fonts/EFontError.h"
#include "platform/fonts/MetricTwins.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uscript.h>

#include <memory>

namespace {

// Lets a unique_ptr release a pattern on every way out, including the throws in Match.
struct TPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternFree>;

// A language that only fonts of the character set cover, so that a family
// that is missing is replaced by one that can show the script. Western,
// "any" and symbol sets add nothing.
const char* LanguageOfCharset(uint8_t charset)
{
    switch (charset) {
    case 128: return "ja";
    case 129: return "ko";
    case 134: return "zh-cn";
    case 136: return "zh-tw";
    case 161: return "el";
    case 162: return "tr";
    case 163: return "vi";
    case 177: return "he";
    case 178: return "ar";
    case 186: return "lt";
    case 204: return "ru";
    case 222: return "th";
    case 238: return "pl";
    default: return nullptr;
    }
}

// A language written in the script of c, so that fontconfig prefers a font
// made for that script over one that merely maps the character.
const char* LanguageOfScript(char32_t c)
{
    // A script without an entry here, such as Latin, gives null, and the query then gets no
    // language from the character.
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(UChar32(c), &status)) {
    case USCRIPT_ARABIC: return "ar";
    case USCRIPT_ARMENIAN: return "hy";
    case USCRIPT_BENGALI: return "bn";
    case USCRIPT_COPTIC: return "cop";
    case USCRIPT_CYRILLIC: return "ru";
    case USCRIPT_DEVANAGARI: return "hi";
    case USCRIPT_ETHIOPIC: return "am";
    case USCRIPT_GEORGIAN: return "ka";
    case USCRIPT_GREEK: return "el";
    case USCRIPT_HEBREW: return "he";
    case USCRIPT_HAN: return "zh-cn";
    case USCRIPT_SYRIAC: return "syr";
    case USCRIPT_TAMIL: return "ta";
    case USCRIPT_THAI: return "th";
    default: return nullptr;
    }
}

// Builds the query that Match and MatchCovering both start from. Its entries are preferences, not
// filters: fontconfig returns the nearest font even when some of them are not met, so callers
// check what they depend on.
TPattern MakePattern(const QString& family, const TFontKey& key)
{
    TPattern pattern(FcPatternCreate());
    if (!family.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    // A weight of 0 or less becomes 400 and one above 1000 becomes 1000. Fontconfig has its own
    // weight scale, hence the conversion: 400 turns into 80 and 700 into 200.
    const int weight = key.Weight > 0 ? qBound(1, key.Weight, 1000) : 400;
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, key.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (const char* language = LanguageOfCharset(key.Charset))
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    return pattern;
}

QString StringOf(FcPattern* pattern, const char* object, int index = 0)
{
    // The string still belongs to the pattern, so it is copied into a QString before the pattern
    // can go. A property that is absent gives an empty string.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

bool HasFamily(FcPattern* pattern, const QString& family)
{
    // A face may carry several family names, for instance in different languages, so each is
    // compared until fontconfig has no value at the index.
    for (int index = 0;; ++index) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, index, &value) != FcResultMatch)
            return false;
        if (family.compare(QString::fromUtf8(reinterpret_cast<const char*>(value)),
                           Qt::CaseInsensitive) == 0)
            return true;
    }
}

}  // namespace

TFontResolver::TFontResolver()
    : FConfig(FcInitLoadConfigAndFonts())
{
    if (!FConfig)
        throw EFontError("fontconfig could not load its configuration");
}

TFontResolver::~TFontResolver()
{
    FcConfigDestroy(FConfig);
}

TResolvedFont TFontResolver::Resolve(const TFontKey& key)
{
    TCacheKey asAsked(key.FaceName, key.Weight, key.Italic, key.Charset);
    if (auto found = FAsAsked.find(asAsked); found != FAsAsked.end())
        return found->second;
    const TResolvedFont font = ResolveFolded(key);
    // Stored only after ResolveFolded returns, so a lookup that throws leaves no entry and is
    // tried again next time.
    FAsAsked.emplace(std::move(asAsked), font);
    return font;
}

TResolvedFont TFontResolver::ResolveFolded(const TFontKey& key)
{
    // "Arial" and " arial" have separate entries in FAsAsked but meet in this one, so fontconfig
    // is asked once for both.
    const TCacheKey cacheKey(key.FaceName.trimmed().toCaseFolded(), key.Weight, key.Italic,
                             key.Charset);
    if (auto found = FCache.find(cacheKey); found != FCache.end())
        return found->second;

    const QString requested = key.FaceName.trimmed();
    const QString twin = MetricTwinOf(requested);
    const TMatch match = Match(twin.isEmpty() ? requested : twin, key);
    // An empty name asks for no family in particular and is not recorded. A twin is recorded even
    // when it was found, but counts as a metric twin only then: if the twin is missing too, some
    // third family was used and its widths may differ.
    if (!requested.isEmpty() && (!twin.isEmpty() || !match.familyFound))
        RecordSubstitution({requested, match.font.Family, !twin.isEmpty() && match.familyFound});
    FCache.emplace(cacheKey, match.font);
    return match.font;
}

TFontResolver::TMatch TFontResolver::Match(const QString& family, const TFontKey& key) const
{
    TPattern pattern = MakePattern(family, key);
    // Fontconfig needs both substitutions before matching: the first applies the configured rules,
    // such as aliases, and the second fills in properties the query left open.
    FcConfigSubstitute(FConfig, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TPattern matched(FcFontMatch(FConfig, pattern.get(), &result));
    if (!matched)
        throw EFontError("fontconfig knows no font for \"" + family.toStdString() + "\"");

    TMatch match;
    match.font.File = StringOf(matched.get(), FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(matched.get(), FC_INDEX, 0, &index) == FcResultMatch)
        match.font.FaceIndex = index;
    match.font.Family = StringOf(matched.get(), FC_FAMILY);
    match.font.Style = StringOf(matched.get(), FC_STYLE);
    // Compared with the family handed in, which may be the twin, since the configured rules may
    // have added other names to the query.
    match.familyFound = HasFamily(matched.get(), family);
    if (match.font.File.isEmpty())
        throw EFontError("fontconfig matched a font without a file for \"" + family.toStdString() + "\"");
    return match;
}

std::optional<TResolvedFont> TFontResolver::ResolveFallback(const TFontKey& key, char32_t c)
{
    const QString requested = key.FaceName.trimmed();
    // The character set is left out of the key because MatchCovering ignores it. An empty answer
    // is cached as well, so a character no font has costs one query per name, weight and slant.
    const auto cacheKey = std::make_tuple(requested.toCaseFolded(), key.Weight, key.Italic, c);
    if (auto found = FFallbacks.find(cacheKey); found != FFallbacks.end())
        return found->second;
    const std::optional<TResolvedFont> font = MatchCovering(key, std::u32string(1, c));
    FFallbacks.emplace(cacheKey, font);
    return font;
}

std::optional<TResolvedFont> TFontResolver::ResolveCovering(const TFontKey& key, const std::u32string& chars)
{
    const auto cacheKey = std::make_tuple(key.FaceName.trimmed().toCaseFolded(), key.Weight, key.Italic, chars);
    if (auto found = FCoverings.find(cacheKey); found != FCoverings.end())
        return found->second;
    // The whole cache is dropped when full, before the new answer goes in, so it holds at most
    // MostCoverings entries.
    if (FCoverings.size() >= MostCoverings)
        FCoverings.clear();
    const std::optional<TResolvedFont> font = MatchCovering(key, chars);
    FCoverings.emplace(cacheKey, font);
    return font;
}

std::optional<TResolvedFont> TFontResolver::MatchCovering(const TFontKey& key, const std::u32string& chars) const
{
    // An empty set is a subset of every font's characters, so without this test any scalable match
    // would pass as covering.
    if (chars.empty())
        return std::nullopt;
    const QString requested = key.FaceName.trimmed();
    const QString twin = MetricTwinOf(requested);
    // Character set 1 adds no language, so the key's own set cannot pull the match away from the
    // script of the characters.
    TFontKey anyCharset = key;
    anyCharset.Charset = 1;
    TPattern pattern = MakePattern(twin.isEmpty() ? requested : twin, anyCharset);
    // The character set outranks the family in fontconfig's matching, so
    // the nearest font that has the characters comes first.
    FcCharSet* wanted = FcCharSetCreate();
    for (const char32_t c : chars)
        FcCharSetAddChar(wanted, FcChar32(c));
    // The pattern keeps its own hold on the set. The one here stays ours, is used again for the
    // subset test and is released at the end.
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    const char* language = nullptr;
    // The first character with a listed script decides. For "1я" the digit belongs to no single
    // script and gives null, then the Cyrillic letter gives "ru".
    for (size_t i = 0; i < chars.size() && language == nullptr; ++i)
        language = LanguageOfScript(chars[i]);
    if (language != nullptr)
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcConfigSubstitute(FConfig, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TPattern matched(FcFontMatch(FConfig, pattern.get(), &result));
    std::optional<TResolvedFont> font;
    FcCharSet* has = nullptr;
    FcBool scalable = FcFalse;
    // The nearest font may still lack a character or be a bitmap font, so both are checked on the
    // result. The set in has belongs to matched and must not be destroyed here.
    if (matched && FcPatternGetCharSet(matched.get(), FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetIsSubset(wanted, has) &&
        FcPatternGetBool(matched.get(), FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
        TResolvedFont found;
        found.File = StringOf(matched.get(), FC_FILE);
        int index = 0;
        if (FcPatternGetInteger(matched.get(), FC_INDEX, 0, &index) == FcResultMatch)
            found.FaceIndex = index;
        found.Family = StringOf(matched.get(), FC_FAMILY);
        found.Style = StringOf(matched.get(), FC_STYLE);
        if (!found.File.isEmpty())
            font = found;
    }
    FcCharSetDestroy(wanted);
    return font;
}

void TFontResolver::RecordSubstitution(const TFontSubstitution& substitution)
{
    // Other weights or slants of a family come here again. The first record wins, so a name
    // appears once whatever its case, even if a later match used another family.
    for (const TFontSubstitution& known : FSubstitutions)
        if (known.Requested.compare(substitution.Requested, Qt::CaseInsensitive) == 0)
            return;
    FSubstitutions.push_back(substitution);
}
