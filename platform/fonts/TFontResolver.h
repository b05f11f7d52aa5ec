#pragma once

#include "platform/fonts/TFontKey.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

struct _FcConfig;

// The font file that stands for a font key.
struct TResolvedFont {
    QString File;
    int32_t FaceIndex = 0;  // face within a collection file
    QString Family;         // the family of the face found
    QString Style;
};

// A family a document asked for that is shown in another one.
struct TFontSubstitution {
    QString Requested;
    QString Used;
    bool MetricTwin = false;  // from the twin table, so widths are the same

    bool operator==(const TFontSubstitution&) const = default;
};

// Finds font files for font keys through fontconfig, with its configuration
// as the environment selects it (FONTCONFIG_FILE), read when the resolver is
// made. Common Windows families are first replaced by their metric twins.
// Every family that ends up in another family is recorded once, in the order
// first met, so that the program can tell the user. Results are cached per
// family, weight, slant and character set; the height plays no part.
class TFontResolver {
public:
    TFontResolver();  // throws EFontError when fontconfig cannot start
    ~TFontResolver();
    TFontResolver(const TFontResolver&) = delete;
    TFontResolver& operator=(const TFontResolver&) = delete;

    // Throws EFontError when fontconfig knows no font at all.
    TResolvedFont Resolve(const TFontKey& key);
    // A scalable face that maps c, in the key's weight and slant and as
    // close to its family as fontconfig finds; none when no font has c.
    std::optional<TResolvedFont> ResolveFallback(const TFontKey& key, char32_t c);
    // A scalable face that maps every one of chars (sorted, each once),
    // chosen as ResolveFallback chooses; none when no font has them all.
    std::optional<TResolvedFont> ResolveCovering(const TFontKey& key, const std::u32string& chars);
    const std::vector<TFontSubstitution>& Substitutions() const { return FSubstitutions; }

private:
    using TCacheKey = std::tuple<QString, int32_t, bool, uint8_t>;

    struct TMatch {
        TResolvedFont font;
        bool familyFound;  // the face belongs to the family asked for
    };
    TResolvedFont ResolveFolded(const TFontKey& key);
    TMatch Match(const QString& family, const TFontKey& key) const;
    std::optional<TResolvedFont> MatchCovering(const TFontKey& key, const std::u32string& chars) const;
    void RecordSubstitution(const TFontSubstitution& substitution);

    _FcConfig* FConfig = nullptr;  // owned
    std::map<TCacheKey, TResolvedFont> FCache;
    // The same answers by the name exactly as asked: painting asks for the
    // same few keys for every run of text, and folding the name each time
    // costs more than the painting.
    std::map<TCacheKey, TResolvedFont> FAsAsked;
    std::vector<TFontSubstitution> FSubstitutions;
    std::map<std::tuple<QString, int32_t, bool, char32_t>, std::optional<TResolvedFont>> FFallbacks;
    // Words of a book bring few distinct sets of characters a face lacks;
    // past this many the answers are asked afresh.
    static constexpr size_t MostCoverings = 4096;
    std::map<std::tuple<QString, int32_t, bool, std::u32string>, std::optional<TResolvedFont>> FCoverings;
};
