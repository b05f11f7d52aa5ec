/*
 * Holds the constant tables behind numbers and names stored in formats and files, with two lookups
 * that scan from the first row. Row order carries meaning: it is the display order for numbering
 * styles and OpenType features, the bit number for witness attributes, and the precedence for
 * character sets. The array sizes are repeated in the header's extern declarations, so adding a
 * row means changing both.
 */
#include "core/tables/DefinitionTables.h"

#include <algorithm>
#include <string>

// Rows may move to change the list, but a code must stay with its style, because formats store the
// code. Codes are not row positions: code 12 stands at index 13. They run from 1 to 69 without a
// gap or a duplicate, so 0 finds no row. For a decimal digit set a digit is added to Zero:
// Devanagari 3 is 0x0966 + 3 = 0x0969. A size larger than the list would compile and leave rows
// with code 0 at the end.
constexpr std::array<TNumberingStyle, 69> NumberingStyles{{
    {u"1,2,3...", 0, 1},
    {u"i,ii,iii...", 0, 2},
    {u"I,II,III...", 0, 3},
    {u"a,b...z,aa...", 0, 4},
    {u"A,B...Z,AA...", 0, 5},
    {u"a,b...z,a...", 0, 6},
    {u"A,B...Z,A...", 0, 7},
    {u"\u03B1,\u03B2...\u03C9,\u03B1\u03B1...", 0, 8},
    {u"\u0391,\u0392...\u03A9,\u0391\u0391...", 0, 9},
    {u"\u03B1,\u03B2...\u03C9,\u03B1...", 0, 10},
    {u"\u0391,\u0392...\u03A9,\u0391...", 0, 11},
    {u"\u0623,\u0628,\u062C...\u063A,\u0623\u0623,", 0, 37},
    {u"\u0623,\u0628,\u062C...\u063A,\u0628", 0, 38},
    {u"\u05D0,\u05D1...\u05EA,\u05D0\u05D0", 0, 12},
    {u"\u05D0,\u05D1...\u05EA,\u05D0,\u05D1", 0, 13},
    {u"Arabic-Indic: \u0661,\u0662,\u0663...", 0x0660, 14},
    {u"Extended Arabic-Indic: \u06F1,\u06F2,\u06F3... ", 0x06F0, 15},
    {u"Balinese", 0x1B50, 51},
    {u"Bengali", 0x09E6, 17},
    {u"Brahmi", 0x11066, 61},
    {u"Cham", 0xAA50, 59},
    {u"Devanagari: \u0967,\u0968,\u0969...", 0x0966, 16},
    {u"Greek numbers: \u03B1\u0374,\u03B2\u0374...\u03B9\u0374,\u03B9\u03B1\u0374...", 0, 34},
    {u"Greek uppercase numbers: \u0391\u0374,\u0392\u0374...\u0399\u0374,\u0399\u0391\u0374...", 0, 35},
    {u"Gujarati", 0x0AE6, 19},
    {u"Gurmukhi", 0x0A66, 18},
    {u"Hebrew numbers", 0, 36},
    {u"Javanese", 0xA9D0, 58},
    {u"Jewish numbers", 0, 39},
    {u"Kayah Li", 0xA900, 57},
    {u"Kannada", 0x0CE6, 22},
    {u"Khmer", 0x17E0, 29},
    {u"Lao", 0x0ED0, 25},
    {u"Lepcha", 0x1C40, 53},
    {u"Limbu", 0x1946, 31},
    {u"Malayalam", 0x0D66, 23},
    {u"Meetei Mayek", 0xABF0, 60},
    {u"Mongolian", 0x1810, 30},
    {u"Myanmar", 0x1040, 28},
    {u"Myanmar Shan", 0x1090, 47},
    {u"NKo", 0x07C0, 46},
    {u"Ol Chiki", 0x1C50, 54},
    {u"Oriya", 0x0B66, 20},
    {u"Osmanya", 0x104A0, 33},
    {u"Saurashtra", 0xA8D0, 56},
    {u"Sundanese", 0x1BB0, 52},
    {u"Syriac numbers", 0, 40},
    {u"Telugu", 0x0C66, 21},
    {u"Thai", 0x0E50, 24},
    {u"New Thai Lue", 0x19D0, 48},
    {u"Thai Tham Hora", 0x1A80, 49},
    {u"Thai Tham Tham", 0x1A90, 50},
    {u"Tibetan", 0x0F20, 26},
    {u"Tibetan Half", 0x0F2A, 27},
    {u"Vai", 0xA620, 55},
    {u"Superscript", 0, 41},
    {u"Subscript", 0x2080, 42},
    {u"Fullwidth", 0xFF10, 32},
    {u"Mathematical Bold", 0x1D7CE, 62},
    {u"Mathematical Double-Struck", 0x1D7D8, 63},
    {u"Mathematical Sans-Serif", 0x1D7E2, 64},
    {u"Mathematical Sans-Serif Bold", 0x1D7EC, 65},
    {u"Mathematical Monospace", 0x1D7F6, 66},
    {u"Roman uppercase: \u2160, \u2161, \u2162", 0, 68},
    {u"Roman lowercase: \u2170, \u2171, \u2172", 0, 69},
    {u"Tag", 0xE0030, 67},
    {u"(a),(b)..(z),(a)..", 0x249C, 43},
    {u"Circled uppercase: \u24B6,\u24B7...\u24CF,\u24B6...", 0x24B6, 44},
    {u"Circled lowercase: \u24D0,\u24D1...\u24E9,\u24D0...", 0x24D0, 45},
}};

// The pointer leads into the constant table, so it stays valid and the caller must not delete it.
// Codes 0 and -1 give nullptr.
const TNumberingStyle* FindNumberingStyle(int32_t code)
{
    const auto found = std::find_if(NumberingStyles.begin(), NumberingStyles.end(),
                                    [code](const TNumberingStyle& style) { return style.Code == code; });
    return found == NumberingStyles.end() ? nullptr : &*found;
}

// The index is the bit number, so a row inserted in the middle would change the meaning of stored
// bytes. An attribute byte of 0x12 has bits 1 and 4 set and so means the rows 'v' and 'c'.
constexpr std::array<TWitnessAttribute, 7> WitnessAttributes{{
    {'i', ""},
    {'v', "vl."},
    {'a', "ac."},
    {'p', "pc."},
    {'c', "ic."},
    {'s', "sl."},
    {'m', "mg."},
}};

// Flg, not the row position, identifies a feature; the values 0 to 19 occur once each, so a new
// row needs a new number. A name that starts with "- " reads as a sub-item of the row above and
// has to stay behind it. Switching "onum" on also disables "lnum".
constexpr std::array<TOpenTypeFeature, 20> OpenTypeFeatures{{
    {"c2pc", "", 3, u"Capitals as petite"},
    {"c2sc", "", 4, u"Capitals as small"},
    {"cpsp", "", 13, u"Capital spacing"},
    {"case", "", 5, u"Case-sensitive"},
    {"curs", "", 6, u"Cursive positioning"},
    {"frac", "", 7, u"Fractions"},
    {"afrc", "", 8, u"- Alternative fractions"},
    {"hist", "", 9, u"Historical"},
    {"hlig", "", 10, u"Historical ligatures"},
    {"liga", "", 2, u"Ligatures"},
    {"dlig", "", 12, u"- Discretionary ligatures"},
    {"onum", "lnum", 0, u"Old-style figures"},
    {"pnum", "tnum", 1, u"Proportional figures"},
    {"sinf", "", 16, u"Scientific inferiors"},
    {"zero", "", 15, u"Slashed Zero"},
    {"subs", "", 17, u"Subscript"},
    {"sups", "", 18, u"Superscript"},
    {"swsh", "", 11, u"Swash"},
    {"cswh", "", 14, u"- Contextual swash"},
    {"titl", "", 19, u"Titling capitals"},
}};

// The flags are multiples of 1024, which leaves the low 10 bits free: 4099 is 4096 + 3, so the
// kind is "swsh" with 3 in the low bits. They are numbers, not single bits: 5120 is 4096 + 1024,
// so the part above the low bits must be compared as a whole.
constexpr std::array<TOpenTypeAlternate, 6> OpenTypeAlternates{{
    {"aalt", 1024, u"All alternates"},
    {"salt", 2048, u"Stylistic alternates"},
    {"swsh", 4096, u"Swashes"},
    {"hist", 5120, u"Historical Forms"},
    {"ruby", 6144, u"Ruby Variants"},
    {"nalt", 7168, u"Annotation Forms"},
}};

// Several names map to one code page on purpose ("iso-8859-1" is read as
// Windows-1252, its superset); the first matching row counts.
constexpr std::array<TCharsetCodePage, 37> CharsetCodePages{{
    {"din_66003", 20106},
    {"ns_4551-1", 20108},
    {"sen_850200_b", 20107},
    {"_autodetect", 50932},
    {"_autodetect_kr", 50949},
    {"big5", 950},
    {"csiso2022jp", 50221},
    {"euc-kr", 51949},
    {"gb2312", 936},
    {"hz-gb-2312", 52936},
    {"ibm852", 852},
    {"ibm866", 866},
    {"irv", 20105},
    {"iso-2022-jp", 50220},
    {"iso-2022-kr", 50225},
    {"iso-8859-1", 1252},
    {"iso-8859-2", 28592},
    {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},
    {"iso-8859-5", 28595},
    {"iso-8859-6", 28596},
    {"iso-8859-7", 28597},
    {"iso-8859-8", 28598},
    {"koi8-r", 20866},
    {"ks_c_5601", 949},
    {"shift-jis", 932},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"windows-1252", 1252},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"windows-874", 874},
    {"x-euc", 51932},
}};

// Only case is evened out: "ISO-8859-1" becomes "iso-8859-1" and gives 1252, while a name with
// spaces around it matches no row. An empty name gives 0 as well.
int32_t CharsetToCodePage(QStringView charsetName)
{
    // Every stored name is ASCII; only ASCII letters are folded, so that no
    // other character (the Kelvin sign folds to "k") can make a false match.
    std::string name;
    name.reserve(size_t(charsetName.size()));
    for (const QChar ch : charsetName) {
        if (ch.unicode() > 0x7F)
            return 0;
        // Past the check above, the lower-case form is still ASCII, so the cast to char loses
        // nothing.
        name.push_back(char(ch.toLower().unicode()));
    }
    for (const TCharsetCodePage& row : CharsetCodePages) {
        // The whole name has to be equal, so "windows-125" does not match "windows-1250". A row
        // with capitals in its name could never be found.
        if (row.Name == name)
            return row.CodePage;
    }
    return 0;
}
