/*
 * Writes a character format as CSS declarations and reads such declarations back. Attributes and
 * OpenType features have three states, on, off and not set; a writer leaves out what is not set.
 * Underline, strike-through, box and shade share a few CSS properties, so their writers and
 * readers depend on the order of the declarations. CssToSchrift changes the given format one
 * declaration after another and sanitizes it at the end; the OpenType properties are written only
 * on request but read whenever they occur.
 */
#include "convert/css/CssSchrift.h"

#include "convert/css/SgmlText.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/TFontList.h"
#include "core/format/TSchrift.h"
#include "core/numbers/Colors.h"
#include "core/numbers/CssValues.h"

#include <QStringList>

#include <QRegularExpression>

namespace {

using FormatAlgebra::NotSetInt;

constexpr uint32_t On = 1, Off = 2, NotSet = 0;

// Numbers for GetSchriftFlag and SetSchriftFlag. They overlap with those of TFeature, which belong
// to the OT functions: 0 is italic here and old-style figures there, and the compiler does not
// notice a mix-up because both convert to int32_t.
enum TAttr : int32_t {
    aItalic = 0, aBold = 1, aStrike = 3, aCaps = 4, aHidden = 5, aRTL = 6, aSmallCaps = 7,
    aSuper = 8, aSub = 9, aDiacritics = 10,
};
enum TFeature : int32_t {
    fOldStyle = 0, fProportional = 1, fLigatures = 2, fPetiteCaps = 3, fAllSmallCaps = 4, fFractions = 7,
    fStackedFractions = 8, fHistorical = 9, fHistLigatures = 10, fDiscretionary = 12, fSlashedZero = 15,
    fSubscript = 17, fSuperscript = 18, fTitling = 19,
};

constexpr int32_t LastUnderlineKind = 18;   // 0 .. 18 are drawn lines; others are no CSS underline
constexpr int32_t BorderUnderline = 19;     // a box around the text
constexpr int32_t BorderAndShade = 20;
constexpr int32_t ShadeUnderline = 21;     // a grey background

// The function names of the alternate-glyph kinds 1 .. 7.
constexpr const char* AlternateKinds[] = {
    "character-variant", "stylistic", "ornaments", "swash", "historical-forms", "ruby", "annotation",
};

// Zero and negative values count as set: an Underline of -1 says "no underline", which differs
// from saying nothing.
bool CssSchriftIsSet(int32_t v) { return v != NotSetInt; }

// A two-state CSS property: the first value when the attribute is on, the
// second when off, nothing when not set.
void AttributePair(QByteArray& css, const TSchrift& S, int32_t attr, const char* name, const char* on,
                   const char* off)
{
    const uint32_t state = S.GetSchriftFlag(attr);
    if (state == On)
        css += CssDeclaration(name, on);
    else if (state == Off)
        css += CssDeclaration(name, off);
}

// Several kinds share one CSS style. ReadUnderlineStyle returns one kind for each style, so 14 is
// written as "wave" and read back as 13.
QByteArray UnderlineStyle(int32_t kind)
{
    switch (kind) {
    case 0: case 2: case 16: return "solid";
    case 1: return "double";
    case 13: case 14: case 15: return "wave";
    case 17: return "dotted";
    default: return "dashed";
    }
}

bool IsDrawnUnderline(int32_t u) { return u >= 0 && u <= LastUnderlineKind; }

// One "text-decoration" for a drawn underline, holding the strike-through
// as well: a second declaration would cancel the first in every reader.
void Underline(QByteArray& css, const TSchrift& S)
{
    // An underline that is not set writes nothing here and leaves the strike-through to StrikeOut.
    if (!CssSchriftIsSet(S.Underline))
        return;
    if (IsDrawnUnderline(S.Underline)) {
        const QByteArray words = S.GetSchriftFlag(aStrike) == On ? "underline line-through" : "underline";
        css += CssDeclaration("text-decoration", words);
        css += CssDeclaration("text-decoration-style", UnderlineStyle(S.Underline));
    } else {
        // Reached for negative values and for the kinds from 19 up. It must stand before the
        // background and the border, because ReadTextDecoration resets Underline at "none" and
        // would drop them.
        css += CssDeclaration("text-decoration", "none");
    }
    // Kind 20 is box and shade together and so meets both this condition and the next.
    if (S.Underline == BorderAndShade || S.Underline == ShadeUnderline)
        css += CssDeclaration("background-color", "silver");
    if (S.Underline == BorderUnderline || S.Underline == BorderAndShade)
        css += CssDeclaration("border", "solid 1 pt");
}

// Without an underline the strike-through has a declaration of its own.
// With a box or shade "none" stands written already: a second "none" would
// make every reader drop the box again.
void StrikeOut(QByteArray& css, const TSchrift& S)
{
    // For a drawn underline neither branch applies, as Underline has already written the
    // strike-through. For a box, "line-through" alone is added, which the reader takes without
    // touching Underline.
    if (!CssSchriftIsSet(S.Underline))
        AttributePair(css, S, aStrike, "text-decoration", "line-through", "none");
    else if (!IsDrawnUnderline(S.Underline) && S.GetSchriftFlag(aStrike) == On)
        css += CssDeclaration("text-decoration", "line-through");
}

void ColorDeclaration(QByteArray& css, int32_t color)
{
    // Negative colours have no RGB value to write and are left out like unset ones.
    if (!CssSchriftIsSet(color) || color < 0)
        return;
    const uint32_t c = uint32_t(color);
    // The stored colour has red in its lowest byte, CSS has it in the highest, so the outer bytes
    // change places: 0x112233 becomes 332211. Padding keeps leading zeros: 0xFF0000 becomes 0000FF
    // and not just FF.
    const QByteArray rgb = QByteArray::number(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF), 16)
                               .toUpper()
                               .rightJustified(6, '0');
    css += CssDeclaration("color", "#" + rgb);
}

// Only the first rule that applies is written.
void VerticalPosition(QByteArray& css, const TSchrift& S, bool openType)
{
    // Subscript is tested before superscript and, with openType, the font's own feature before the
    // plain attribute.
    if (openType && S.GetSchriftOTFlag(fSubscript) != NotSet)
        css += CssDeclaration("font-variant-position", S.GetSchriftOTFlag(fSubscript) == On ? "sub" : "normal");
    else if (S.GetSchriftFlag(aSub) != NotSet)
        css += CssDeclaration("vertical-align", S.GetSchriftFlag(aSub) == On ? "sub;font-size:smaller" : "baseline");
    else if (openType && S.GetSchriftOTFlag(fSuperscript) != NotSet)
        css += CssDeclaration("font-variant-position", S.GetSchriftOTFlag(fSuperscript) == On ? "super" : "normal");
    else if (S.GetSchriftFlag(aSuper) != NotSet)
        css += CssDeclaration("vertical-align",
                              S.GetSchriftFlag(aSuper) == On ? "super;font-size:smaller" : "baseline");
}

void FeatureWord(QByteArray& words, const TSchrift& S, int32_t feature, const char* on, const char* off)
{
    // Some features have no CSS word for "off"; their callers pass nullptr, and the off state is
    // then written like one not set. The trailing blank separates the words and is trimmed by
    // WordList.
    const uint32_t state = S.GetSchriftOTFlag(feature);
    if (state == On)
        words += QByteArray(on) + ' ';
    else if (state == Off && off)
        words += QByteArray(off) + ' ';
}

// Without words there is no declaration at all, since an empty one would say something about
// features that are not set.
void WordList(QByteArray& css, const char* name, const QByteArray& words)
{
    if (!words.trimmed().isEmpty())
        css += CssDeclaration(name, words.trimmed());
}

QByteArray CapsValue(const TSchrift& S)
{
    // The property takes one value, so small caps win over titling capitals. "normal" is written
    // only if neither is on and at least one is explicitly off.
    const uint32_t smallCaps = S.GetSchriftFlag(aSmallCaps), titling = S.GetSchriftOTFlag(fTitling);
    if (smallCaps == On)
        return S.GetSchriftOTFlag(fAllSmallCaps) == On ? "all-small-caps" : "small-caps";
    if (titling == On)
        return "titling-caps";
    if (smallCaps == Off || titling == Off)
        return "normal";
    return {};
}

// Collects the words for one declaration; a style set of 0 or below counts as none.
QByteArray Alternates(const TSchrift& S)
{
    QByteArray words;
    FeatureWord(words, S, fHistorical, "historical-forms", nullptr);
    if (S.OTFlags.FStyle > 0)
        words += "styleset(v" + QByteArray::number(S.OTFlags.FStyle) + ") ";
    // The lower ten bits hold the glyph number, the five above them the kind. 2053 is 2 * 1024 + 5
    // and gives "stylistic(v5)". The unsigned type keeps a negative stored value from filling the
    // upper bits when shifted.
    const uint16_t alternate = uint16_t(S.OTFlags.FAlternate);
    const int32_t kind = (alternate >> 10) & 0x1F;
    // Kinds outside 1 to 7 have no function name; the test also keeps the index inside
    // AlternateKinds.
    if (kind >= 1 && kind <= 7)
        words += QByteArray(AlternateKinds[kind - 1]) + "(v" + QByteArray::number(alternate & 0x3FF) + ") ";
    return words;
}

// Words of one property are gathered first and written as a single declaration, because a second
// declaration of the same property would replace the first.
void CssOpenTypeFeatures(QByteArray& css, const TSchrift& S)
{
    QByteArray ligatures;
    FeatureWord(ligatures, S, fLigatures, "common-ligatures", "no-common-ligatures");
    FeatureWord(ligatures, S, fDiscretionary, "discretionary-ligatures", "no-discretionary-ligatures");
    FeatureWord(ligatures, S, fHistLigatures, "historical-ligatures", "no-historical-ligatures");
    WordList(css, "font-variant-ligatures", ligatures);

    if (const QByteArray caps = CapsValue(S); !caps.isEmpty())
        css += CssDeclaration("font-variant-caps", caps);

    QByteArray numeric;
    FeatureWord(numeric, S, fOldStyle, "oldstyle-nums", "lining-nums");
    FeatureWord(numeric, S, fProportional, "proportional-nums", "tabular-nums");
    FeatureWord(numeric, S, fFractions, "diagonal-fractions", nullptr);
    FeatureWord(numeric, S, fStackedFractions, "stacked-fractions", nullptr);
    FeatureWord(numeric, S, fSlashedZero, "slashed-zero", nullptr);
    WordList(css, "font-variant-numeric", numeric);

    WordList(css, "font-variant-alternates", Alternates(S));
}

// Reading ---------------------------------------------------------------------

struct TPairName {
    const char* name;
    int32_t attr;
    const char* on;
    const char* offs[2];  // values that set the attribute to not set
};
// The "off" words that AttributePair writes are read back as not set. "display" needs two of them,
// since SchriftToCss writes "block" or "inline" depending on the element.
constexpr TPairName PairNames[] = {
    {"font-style", aItalic, "italic", {"normal", nullptr}},
    {"font-weight", aBold, "bold", {"normal", nullptr}},
    {"text-transform", aCaps, "uppercase", {"none", nullptr}},
    {"font-variant", aSmallCaps, "small-caps", {"normal", nullptr}},
    {"display", aHidden, "none", {"inline", "block"}},
    {"direction", aRTL, "rtl", {"ltr", nullptr}},
};

// Tells whether the name is in the table, not whether a value was taken.
bool ReadAttributePair(const QString& name, const QString& value, TSchrift& S)
{
    for (const TPairName& p : PairNames) {
        if (name != QLatin1String(p.name))
            continue;
        if (value == QLatin1String(p.on))
            S.SetSchriftFlag(p.attr, On);
        else
            for (const char* off : p.offs)
                if (off && value == QLatin1String(off))
                    S.SetSchriftFlag(p.attr, NotSet);
        // A known name ends the search even if its value fits nothing: a "font-weight" of "600"
        // leaves bold as it was.
        return true;
    }
    return false;
}

QStringList Words(const QString& value)
{
    return value.split(u' ', Qt::SkipEmptyParts);
}

void ReadTextDecoration(const QString& value, TSchrift& S)
{
    // The words act in their order, and a later "none" also cancels a box or shade read before it.
    for (const QString& word : Words(value)) {
        if (word == u"none") {
            S.SetSchriftFlag(aStrike, Off);
            // -1 is a set value, "no underline", and not the same as NotSetInt.
            S.Underline = -1;
        } else if (word == u"underline") {
            // Kind 0 is the solid line; a "text-decoration-style" that follows can replace it.
            S.Underline = 0;
        } else if (word == u"line-through") {
            S.SetSchriftFlag(aStrike, On);
        }
    }
}

// Has to come after "text-decoration", whose "underline" would put the kind back to 0. An unknown
// style leaves the kind alone.
void ReadUnderlineStyle(const QString& value, TSchrift& S)
{
    static const std::pair<const char*, int32_t> styles[] = {
        {"solid", 0}, {"double", 1}, {"dashed", 3}, {"wave", 13}, {"dotted", 17},
    };
    for (const auto& [word, kind] : styles)
        if (value == QLatin1String(word))
            S.Underline = kind;
}

// Subscript and superscript exclude each other, so setting one always takes back the other.
// Unknown values, lengths for example, change neither.
void ReadVerticalAlign(const QString& value, TSchrift& S)
{
    if (value == u"sub") {
        S.SetSchriftFlag(aSub, On);
        S.SetSchriftFlag(aSuper, NotSet);
    } else if (value == u"super") {
        S.SetSchriftFlag(aSub, NotSet);
        S.SetSchriftFlag(aSuper, On);
    } else if (value == u"baseline") {
        S.SetSchriftFlag(aSub, NotSet);
        S.SetSchriftFlag(aSuper, NotSet);
    }
}

// Sets the plain attributes, not the OpenType features. Unlike ReadVerticalAlign it marks the
// position not chosen as off and not as unset; "normal" therefore leaves both off.
void ReadVariantPosition(const QString& value, TSchrift& S)
{
    S.SetSchriftFlag(aSub, Off);
    S.SetSchriftFlag(aSuper, Off);
    if (value == u"sub")
        S.SetSchriftFlag(aSub, On);
    else if (value == u"super")
        S.SetSchriftFlag(aSuper, On);
}

struct TFeatureWord {
    const char* word;
    int32_t feature;
    uint32_t state;
};

// The listed features go off first; then each word sets its feature.
void ReadFeatureWords(const QString& value, TSchrift& S, std::initializer_list<int32_t> cleared,
                      std::initializer_list<TFeatureWord> words)
{
    // A listed feature that the value does not mention thus ends as off and not as unset:
    // "slashed-zero" alone also turns old-style and proportional figures off. If two words name
    // the same feature, the later one counts.
    for (const int32_t f : cleared)
        S.SetSchriftOTFlag(f, Off);
    for (const QString& w : Words(value))
        for (const TFeatureWord& fw : words)
            if (w == QLatin1String(fw.word))
                S.SetSchriftOTFlag(fw.feature, fw.state);
}

void ReadVariantCaps(const QString& value, TSchrift& S)
{
    S.SetSchriftFlag(aSmallCaps, Off);
    S.SetSchriftOTFlag(fAllSmallCaps, Off);
    if (value == u"small-caps") {
        S.SetSchriftFlag(aSmallCaps, On);
    } else if (value == u"all-small-caps") {
        // Both flags are needed, because CapsValue looks at fAllSmallCaps only when small caps are
        // on.
        S.SetSchriftFlag(aSmallCaps, On);
        S.SetSchriftOTFlag(fAllSmallCaps, On);
    } else if (value == u"all-petite-caps") {
        S.SetSchriftOTFlag(fPetiteCaps, On);
    } else if (value == u"titling-caps") {
        S.SetSchriftOTFlag(fTitling, On);
    }
}

// "name(vN)" words set the stylistic set or the alternate glyph.
void ReadAlternates(const QString& value, TSchrift& S)
{
    // At most nine digits are accepted, so the number is 999999999 or less and fits into 32 bits.
    static const QRegularExpression function(QStringLiteral("^([a-z-]+)\\(v(\\d{1,9})\\)$"));
    // The property describes all alternates at once, so what it does not name must not survive
    // from before.
    S.SetSchriftOTFlag(fHistorical, Off);
    S.OTFlags.FStyle = 0;
    S.OTFlags.FAlternate = 0;
    for (const QString& word : Words(value)) {
        if (word == u"historical-forms") {
            S.SetSchriftOTFlag(fHistorical, On);
            continue;
        }
        const QRegularExpressionMatch m = function.match(word);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(1);
        const uint32_t n = m.captured(2).toUInt();
        if (name == u"styleset") {
            // The field is a signed byte: larger numbers are cut to 127 and do not wrap to
            // negative ones.
            S.OTFlags.FStyle = int8_t(std::min<uint32_t>(n, 127));
            continue;
        }
        // The reverse of the packing in Alternates. Only ten bits are kept of the number, so 1029
        // becomes 5. There is room for one alternate, and a later word replaces an earlier one.
        for (int32_t kind = 1; kind <= 7; ++kind)
            if (name == QLatin1String(AlternateKinds[kind - 1]))
                S.OTFlags.FAlternate = int16_t((n & 0x3FF) | (uint32_t(kind) << 10));
    }
}

// Applies one declaration to S. The table of on/off properties is asked first; names found neither
// there nor below are ignored.
void ReadDeclaration(const QString& name, const QString& value, TSchrift& S)
{
    if (ReadAttributePair(name, value, S))
        return;
    if (name == u"font-family") {
        // Only the first family of the list is kept; fallbacks such as "serif" after the comma are
        // dropped.
        S.SchriftSetFontName(value.section(u',', 0, 0).trimmed());
    } else if (name == u"font-size") {
        const int32_t size = CssLengthToDeciPt(value, S.Size, QStringLiteral("pt"));
        // A size of zero or below is refused and the old one stays.
        if (CssSchriftIsSet(size) && size > 0)
            S.Size = size;
    } else if (name == u"color") {
        S.Color = CssToColor(value, S.Color);
    } else if (name == u"text-decoration") {
        ReadTextDecoration(value, S);
    } else if (name == u"vertical-align") {
        ReadVerticalAlign(value, S);
    } else if (name == u"letter-spacing") {
        S.Wide = CssLengthToDeciPt(value, S.Wide, QStringLiteral("pt"));
    } else if (name == u"top") {
        S.Pos = CssLengthToDeciPt(value, S.Pos, QStringLiteral("pt"));
    } else if (name == u"text-underline-position") {
        S.UnderlineOffset = CssLengthToDeciPt(value, S.UnderlineOffset, QStringLiteral("pt"));
    } else if (name == u"text-decoration-style") {
        ReadUnderlineStyle(value, S);
    } else if (name == u"border") {
        // Box and shade arrive as two declarations and are joined in either order. Kind 20 is
        // written as "none", "silver" and a border, which takes Underline from -1 to 21 and then
        // to 20. The border's own value does not matter.
        S.Underline = S.Underline == ShadeUnderline ? BorderAndShade : BorderUnderline;
    } else if (name == u"background-color") {
        // Silver is the one background that stands for the shade; other colours are ignored.
        if (value == u"silver")
            S.Underline = S.Underline == BorderUnderline ? BorderAndShade : ShadeUnderline;
    } else if (name == u"font-variant-position") {
        ReadVariantPosition(value, S);
    } else if (name == u"font-variant-ligatures") {
        ReadFeatureWords(value, S, {fLigatures, fDiscretionary, fHistLigatures},
                         {{"common-ligatures", fLigatures, On},
                          {"no-common-ligatures", fLigatures, Off},
                          {"discretionary-ligatures", fDiscretionary, On},
                          {"no-discretionary-ligatures", fDiscretionary, Off},
                          {"historical-ligatures", fHistLigatures, On},
                          {"no-historical-ligatures", fHistLigatures, Off}});
    } else if (name == u"font-variant-caps") {
        ReadVariantCaps(value, S);
    } else if (name == u"font-variant-numeric") {
        ReadFeatureWords(value, S, {fOldStyle, fProportional, fFractions, fStackedFractions, fSlashedZero},
                         {{"oldstyle-nums", fOldStyle, On},
                          {"lining-nums", fOldStyle, Off},
                          {"proportional-nums", fProportional, On},
                          {"tabular-nums", fProportional, Off},
                          {"diagonal-fractions", fFractions, On},
                          {"stacked-fractions", fStackedFractions, On},
                          {"slashed-zero", fSlashedZero, On}});
    } else if (name == u"font-variant-alternates") {
        ReadAlternates(value, S);
    } else if (name == u"-qrx-diacritics") {
        // The attribute works the other way round from the property: on means "no". "yes" only
        // takes the attribute back to not set.
        if (value == u"yes")
            S.SetSchriftFlag(aDiacritics, NotSet);
        else if (value == u"no")
            S.SetSchriftFlag(aDiacritics, On);
    }
}

}  // namespace

// Declarations are written in an order that later ones can build on, so move none without checking
// ReadDeclaration and the CSS rules for shorthands.
QByteArray SchriftToCss(const TSchrift& S, bool openType, bool block, const TSgmlPrefs& prefs)
{
    QByteArray css;
    if (S.NID >= 0) {
        const QString family = FontList().GetName(S.NID);
        if (!family.isEmpty())
            css += CssDeclaration("font-family", WideToSgml(family, false, prefs));
    }
    if (CssSchriftIsSet(S.Size))
        css += CssDeclaration("font-size", DeciPtToCss(S.Size));
    ColorDeclaration(css, S.Color);
    AttributePair(css, S, aItalic, "font-style", "italic", "normal");
    AttributePair(css, S, aBold, "font-weight", "bold", "normal");
    Underline(css, S);
    if (CssSchriftIsSet(S.UnderlineOffset))
        css += CssDeclaration("text-underline-position", DeciPtToCss(S.UnderlineOffset));
    // Must stay behind Underline, whose "none" would otherwise cancel the strike-through for every
    // reader.
    StrikeOut(css, S);
    AttributePair(css, S, aCaps, "text-transform", "uppercase", "none");
    // In CSS "font-variant" is a shorthand that resets the "font-variant-" properties, so it has
    // to come before the position and the OpenType declarations.
    AttributePair(css, S, aSmallCaps, "font-variant", "small-caps", "normal");
    VerticalPosition(css, S, openType);
    AttributePair(css, S, aHidden, "display", "none", block ? "block" : "inline");
    if (CssSchriftIsSet(S.Wide))
        css += CssDeclaration("letter-spacing", DeciPtToCss(S.Wide));
    AttributePair(css, S, aRTL, "direction", "rtl", "ltr");
    AttributePair(css, S, aDiacritics, "-qrx-diacritics", "no", "yes");
    if (openType)
        CssOpenTypeFeatures(css, S);
    if (CssSchriftIsSet(S.Pos)) {
        // CSS applies "top" only to positioned elements. ReadDeclaration needs just "top" and
        // ignores "position".
        css += CssDeclaration("position", "relative");
        css += CssDeclaration("top", DeciPtToCss(S.Pos));
    }
    return css;
}

// S is not reset first: what css does not mention goes into Sanitize unchanged, so a style can be
// read on top of another.
void CssToSchrift(const QString& css, TSchrift& S)
{
    QString rest = css;
    while (!rest.trimmed().isEmpty()) {
        QString name, value;
        if (NextCssDeclaration(rest, name, value))
            ReadDeclaration(name, value, S);
    }
    S.Sanitize();
}
