/*
 * Parses colour texts into TColor values and does arithmetic on such values. CssToColor is the
 * entry for text: it tries the rgb forms, then "#", then the name table and last a plain number.
 * CSS notation has red in the high byte and TColor has it in the low one, so CSS values go through
 * FromCssHex while classic names and plain numbers are taken as they are. Rgb and Channel are the
 * shared means of packing and unpacking the bytes. A negative value marks a system colour, whose
 * low byte is an index and not a red channel.
 */
#include "core/numbers/Colors.h"

#include "core/numbers/NumberParsing.h"
#include "core/text/ValueRoutines.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Each argument is cut to its low byte, so callers may pass wider values. The top byte is 0 and
// the result therefore never negative: Rgb(0x12, 0x34, 0x56) is 0x563412.
constexpr TColor Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return TColor((r & 0xFFu) | (g & 0xFFu) << 8 | (b & 0xFFu) << 16);
}

// Written as CSS writes them (0xRRGGBB), stored swapped.
constexpr TColor FromCssHex(uint32_t rrggbb)
{
    // The shifted values still carry higher channels, which Rgb masks off: 0xFF8C00 >> 8 is
    // 0xFF8C, of which 0x8C stays as green. The stored result is 0x008CFF.
    return Rgb(rrggbb >> 16, rrggbb >> 8, rrggbb);
}

struct TNamedColor {
    // Must be written in lower case: ColorNames inserts it unchanged, while CssToColor looks up
    // the lower-cased text.
    const char* name;
    uint32_t rrggbb;
};

// The CSS/SVG colour keywords.
constexpr TNamedColor CssColorKeywords[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4}, {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4},
    {"black", 0x000000}, {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A}, {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C}, {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B}, {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B}, {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B}, {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969}, {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF}, {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080},
    {"grey", 0x808080}, {"green", 0x008000}, {"greenyellow", 0xADFF2F}, {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF}, {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3}, {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00},
    {"limegreen", 0x32CD32}, {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000}, {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5}, {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F}, {"pink", 0xFFC0CB}, {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6},
    {"purple", 0x800080}, {"rebeccapurple", 0x663399}, {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD}, {"slategray", 0x708090}, {"slategrey", 0x708090},
    {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4}, {"tan", 0xD2B48C},
    {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3}, {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32},
};

// The set top byte makes the value negative as an int32_t, which is how system colours are
// recognised: clWindow is 0xFF000005, or -16777211.
constexpr TColor SystemColorBase = TColor(0xFF000000u);

// Values here are already in TColor order, so clRed is 0x0000FF, where the CSS table has red as
// 0xFF0000.
struct TClassicColor {
    const char* name;
    TColor value;
};

// The classic "cl" names, which documents of older versions contain.
// System colours are the base ORed with the system colour index.
constexpr TClassicColor ClassicColorNames[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000},
    {"clGray", 0x808080}, {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF}, {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF}, {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0}, {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", SystemColorBase | 0}, {"clBackground", SystemColorBase | 1},
    {"clActiveCaption", SystemColorBase | 2}, {"clInactiveCaption", SystemColorBase | 3},
    {"clMenu", SystemColorBase | 4}, {"clWindow", SystemColorBase | 5},
    {"clWindowFrame", SystemColorBase | 6}, {"clMenuText", SystemColorBase | 7},
    {"clWindowText", SystemColorBase | 8}, {"clCaptionText", SystemColorBase | 9},
    {"clActiveBorder", SystemColorBase | 10}, {"clInactiveBorder", SystemColorBase | 11},
    {"clAppWorkSpace", SystemColorBase | 12}, {"clHighlight", SystemColorBase | 13},
    {"clHighlightText", SystemColorBase | 14}, {"clBtnFace", SystemColorBase | 15},
    {"clBtnShadow", SystemColorBase | 16}, {"clGrayText", SystemColorBase | 17},
    {"clBtnText", SystemColorBase | 18}, {"clInactiveCaptionText", SystemColorBase | 19},
    {"clBtnHighlight", SystemColorBase | 20}, {"cl3DDkShadow", SystemColorBase | 21},
    {"cl3DLight", SystemColorBase | 22}, {"clInfoText", SystemColorBase | 23},
    {"clInfoBk", SystemColorBase | 24}, {"clHotLight", SystemColorBase | 26},
    {"clGradientActiveCaption", SystemColorBase | 27},
    {"clGradientInactiveCaption", SystemColorBase | 28},
    {"clMenuHighlight", SystemColorBase | 29}, {"clMenuBar", SystemColorBase | 30},
};

// Both tables keyed by the lower-case name: colour names ignore case.
const QHash<QString, TColor>& ColorNames()
{
    // Built on the first call and kept until the program ends, so the returned reference and
    // iterators into it stay valid.
    static const QHash<QString, TColor> names = [] {
        QHash<QString, TColor> table;
        for (const TNamedColor& c : CssColorKeywords)
            table.insert(QString::fromLatin1(c.name), FromCssHex(c.rrggbb));
        // Lowered only for the key; the table keeps the mixed case that ClassicColorName returns.
        for (const TClassicColor& c : ClassicColorNames)
            table.insert(QString::fromLatin1(c.name).toLower(), c.value);
        return table;
    }();
    return names;
}

// The number is a TColor, not a CSS value: "$0000FF" is red, while "#0000FF" is blue. After a
// failed conversion color holds 0, so the caller must go by the returned bool.
bool ReadColorNumber(const QString& text, TColor& color)
{
    bool ok = false;
    // Read as unsigned because a system colour such as $FF000005 exceeds the int range; the cast
    // then makes it negative. The decimal form takes the minus sign itself.
    if (text.startsWith(u'$'))
        color = TColor(text.mid(1).toUInt(&ok, 16));
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        color = TColor(text.mid(2).toUInt(&ok, 16));
    else
        color = text.toInt(&ok, 10);
    return ok;
}

bool IsHexDigit(QChar c)
{
    return HexDigitValue(c.unicode()) >= 0;
}

// Exactly six digits after "#"; the short forms are not supported.
bool ReadHashColor(const QString& text, TColor& color)
{
    // The length test has to come first, as begin() + 7 would otherwise point past the end of a
    // short text.
    if (text.size() < 7 || !std::all_of(text.begin() + 1, text.begin() + 7, IsHexDigit))
        return false;
    // The digits are already checked and six of them fit 32 bits, so the conversion cannot fail
    // and needs no ok flag.
    color = FromCssHex(text.mid(1, 6).toUInt(nullptr, 16));
    return true;
}

// open is the index of the opening parenthesis. Without a closing one the rest of the text is
// taken, so "rgb(1,2,3" still yields "1,2,3".
QString InsideParentheses(const QString& text, qsizetype open)
{
    const qsizetype close = text.indexOf(u')', open + 1);
    return text.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

// shift 0 is red, 8 green, 16 blue and 24 the top byte. The unsigned cast keeps the sign of a
// system colour out of the shift.
uint32_t Channel(TColor color, int shift)
{
    return (uint32_t(color) >> shift) & 0xFFu;
}

}  // namespace

TColor CssToColor(const QString& text, TColor defaultColor)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return defaultColor;
    // These forms never fall back to defaultColor: channels that are missing or unreadable count
    // as 0, so "rgb()" is black.
    if (value.startsWith(QLatin1String("rgb(")) || value.startsWith(QLatin1String("rgba(")))
        return RgbTextToColor(InsideParentheses(value, value.indexOf(u'(')));
    TColor color = defaultColor;
    if (value.startsWith(u'#'))
        return ReadHashColor(value, color) ? color : defaultColor;
    // Both calls return the same static table, so the two iterators may be compared.
    if (const auto named = ColorNames().constFind(value.toLower()); named != ColorNames().cend())
        return named.value();
    // A failed read has overwritten color, which is why defaultColor is named again here.
    return ReadColorNumber(value, color) ? color : defaultColor;
}

TColor RgbTextToColor(const QString& text)
{
    const QStringList parts = text.split(u',');
    uint32_t channels[3] = {0, 0, 0};
    // Missing parts stay 0, and parts after the third, such as alpha, are not read. A negative
    // number wraps through the cast and the mask in Rgb: "300,-1,x" gives 44, 255 and 0.
    for (qsizetype i = 0; i < 3 && i < parts.size(); ++i)
        channels[i] = uint32_t(parts[i].trimmed().toInt());  // 0 when unreadable
    return Rgb(channels[0], channels[1], channels[2]);
}

// The same exchange serves both directions, so applying it twice restores a plain colour. A system
// colour loses its marker byte and becomes a plain one.
TColor SwapRedBlue(TColor color)
{
    return Rgb(Channel(color, 16), Channel(color, 8), Channel(color, 0));
}

TColor ColorContrast(TColor color, int32_t percent)
{
    // The low byte of a system colour is an index, so scaling it would only give a different,
    // meaningless value.
    if (color < 0)
        return color;
    auto contrasted = [percent](uint32_t c) {
        // The channel is made signed before subtracting, since values below 128 must give a
        // negative distance. At 50 %, 200 becomes 128 + 36 = 164 and 100 becomes 128 - 14 = 114;
        // at 200 %, 200 reaches 272, which Rgb cuts to 16.
        return uint32_t(128 + int64_t(int32_t(c) - 128) * percent / 100);
    };
    return Rgb(contrasted(Channel(color, 0)), contrasted(Channel(color, 8)),
               contrasted(Channel(color, 16)));
}

// At 0 percent the result is c1 and at 100 it is c2, because the root undoes the square.
TColor BlendColors(TColor c1, TColor c2, int32_t percent)
{
    const double w = percent / 100.0;
    uint32_t blended = 0;
    // Runs over four bytes, the top one included; for two plain colours that byte is 0 and stays
    // 0.
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = Channel(c1, shift), b = Channel(c2, shift);
        // Outside 0..100 % the mix can leave the byte range; keep it a byte.
        const double mixed = std::sqrt(std::max(0.0, a * a * (1 - w) + b * b * w));
        // The clamp handles the upper side: 0 and 255 at 200 % give about 361, cut to 255. The max
        // above handles the lower side, where a negative sum would make the root NaN.
        blended |= uint32_t(std::clamp(RoundToInt(mixed), 0, 255)) << shift;
    }
    return TColor(blended);
}

QString ClassicColorName(TColor color)
{
    // Plain values only: the table's first name of a value wins, so the
    // later aliases (LtGray, DkGray) never show.
    if (color < 0 || color > 0xFFFFFF)
        return QString();
    // Walks the table and not ColorNames, whose keys are lower case and whose hash has no
    // dependable order: 0xC0C0C0 must find clSilver before clLtGray.
    for (const TClassicColor& c : ClassicColorNames) {
        // The + 2 skips the "cl", so each name in the table must begin with these two letters.
        if (c.value == color)
            return QString::fromLatin1(c.name + 2);
    }
    // Colours known only as CSS keywords end here too, such as darkorange, stored as 0x008CFF.
    return QString();
}
