/*
 * Answers what belongs to a language id by searching constant tables, and asks ICU for the ISO 639
 * codes of ids that the program does not name itself. Tags and quotation styles are sought by the
 * full id first and then by its low byte, the primary language, so a regional exception wins over
 * its language. Ids, names and codes that match nothing get a neutral answer, such as 0, an empty
 * text or the name of row 0. The only mutable state is the sort alphabet: a SetAlphabet overload
 * has to fill it before GetLetter has letters to give.
 */
#include "core/tables/TLanguageArray.h"

#include "core/tables/LanguageData.h"
#include "platform/TAppContext.h"

#include <unicode/normalizer2.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace {

// 3079 (0x0C07) gives 7. The negative ids named below give 0 or 253 to 255, keys that no table
// here has, so they match only by their full id.
constexpr int32_t PrimaryLanguage(int32_t id) { return id & 0xFF; }
// Adds the default sublanguage: 7 | 0x400 = 1031.
constexpr int32_t MainCountryOf(int32_t primary) { return primary | 0x400; }

constexpr int32_t LatinId = 1142;
constexpr int32_t OldLatinId = -256;
constexpr int32_t AncientGreekId = -257;

// The program's own languages, which the platform's locale data lacks.
struct TOwnIso639 {
    int32_t id;
    std::string_view code;
};
constexpr std::array<TOwnIso639, 6> OwnIso639{{
    {LatinId, "la"},
    {AncientGreekId, "grc"},
    {-258, "cu"},
    {-259, "cop"},
    {-512, "eo"},
    {-513, "ia"},
}};

// Locale texts are read into buffers of this size, so no answer exceeds 255 bytes.
constexpr int32_t LocaleTextCapacity = 256;

// The pointer leads into the constant table and stays valid; nullptr means that the id is not one
// of the program's own.
const TOwnIso639* FindOwnIso639(int32_t id)
{
    const auto found = std::find_if(OwnIso639.begin(), OwnIso639.end(),
                                    [id](const TOwnIso639& own) { return own.id == id; });
    return found == OwnIso639.end() ? nullptr : &*found;
}

// The row holding exactly this id among rows 1 to 280; row 0 when none.
int32_t RowOfId(int32_t id)
{
    // Starts after row 0 because a result of 0 has to mean "not found".
    for (int32_t row = 1; row < LanguageRowCount; ++row) {
        if (LanguageRows[size_t(row)].ID == id)
            return row;
    }
    return 0;
}

// ICU's locale for a Windows language id; empty when ICU knows none.
QByteArray PlatformLocale(int32_t id)
{
    char locale[LocaleTextCapacity] = {};
    UErrorCode status = U_ZERO_ERROR;
    // ICU is offered one byte less than the buffer holds, so the zero from the initialisation
    // always ends the text. A text of exactly 255 bytes raises only a warning, which U_FAILURE
    // does not catch; hence the second test below.
    uloc_getLocaleForLCID(uint32_t(id), locale, LocaleTextCapacity - 1, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return {};
    return QByteArray(locale);
}

using TLocalePartReader = int32_t (*)(const char*, char*, int32_t, UErrorCode*);

// Runs one of ICU's locale getters. A failure and an absent part both come back empty, so callers
// test only for emptiness.
QByteArray LocalePart(const QByteArray& locale, TLocalePartReader read)
{
    char part[LocaleTextCapacity] = {};
    UErrorCode status = U_ZERO_ERROR;
    read(locale.constData(), part, LocaleTextCapacity - 1, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return {};
    return QByteArray(part);
}

// What the platform answers for the language and country names of an id:
// the ISO 639 and ISO 3166 names of the locale that ICU maps the id to.
QByteArray PlatformIso639(int32_t id, bool withCountry)
{
    // For 3079 ICU gives "de_AT", which becomes "de", or "de-AT" with the country. A locale
    // without a country leaves the bare language.
    const QByteArray locale = PlatformLocale(id);
    if (locale.isEmpty())
        return {};
    QByteArray result = LocalePart(locale, uloc_getLanguage);
    if (result.isEmpty())
        return {};
    if (withCountry) {
        const QByteArray country = LocalePart(locale, uloc_getCountry);
        if (!country.isEmpty())
            result += '-' + country;
    }
    return result.left(LocaleTextCapacity - 1);
}

QByteArray Iso639(int32_t id, bool withCountry)
{
    // Own languages come first and have no country part: Latin is "la" whatever withCountry says.
    if (const TOwnIso639* own = FindOwnIso639(id))
        return QByteArray(own->code.data(), qsizetype(own->code.size()));
    // Negative ids outside the own table end here; cast to uint32_t, they would reach ICU as huge
    // numbers.
    if (id <= 0)
        return {};
    return PlatformIso639(id, withCountry);
}

// A locale name in the platform's form ("de-AT") to a Windows id; 0 when the
// name does not parse whole or ICU has no id for it.
int32_t PlatformIdOfLocaleName(const QByteArray& name)
{
    // ICU reads a C string and would stop at an embedded zero byte, so such a name is refused
    // beforehand.
    if (name.isEmpty() || name.contains('\0'))
        return 0;
    char locale[LocaleTextCapacity] = {};
    int32_t parsed = 0;
    UErrorCode status = U_ZERO_ERROR;
    // parsed receives the length ICU accepted. Comparing it with the whole size refuses a name
    // whose start is valid but whose rest is malformed.
    uloc_forLanguageTag(name.constData(), locale, LocaleTextCapacity - 1, &parsed, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || parsed != name.size())
        return 0;
    return int32_t(uloc_getLCID(locale));
}

// Packs four characters with the first in the low byte: "DEU " becomes 0x20554544. The array bound
// of 5 counts the terminating zero, so a literal of another length does not compile and short tags
// need their trailing spaces.
constexpr uint32_t Tag(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16
         | uint32_t(uint8_t(text[3])) << 24;
}

// The id is a full language id in the exact table and a primary language in the other; a lookup
// must pass the matching kind.
struct TIdTag {
    int32_t id;
    uint32_t tag;
};

// Ids whose language system differs from that of their primary language.
constexpr TIdTag ExactLangSysTags[] = {
    {2052, Tag("ZHS ")}, {4100, Tag("ZHS ")}, {2068, Tag("NOR ")}, {2070, Tag("PTG ")},
    {2072, Tag("MOL ")}, {2073, Tag("MOL ")}, {2074, Tag("SRB ")}, {3098, Tag("SRB ")},
    {3076, Tag("ZHH ")}, {-258, Tag("CSL ")}, {-257, Tag("PGR ")},
};

// Keyed by primary language.
constexpr TIdTag PrimaryLangSysTags[] = {
    {1, Tag("ARA ")},  {2, Tag("BGR ")},  {3, Tag("CAT ")},  {4, Tag("ZHT ")},  {5, Tag("CSY ")},
    {6, Tag("DAN ")},  {7, Tag("DEU ")},  {8, Tag("ELL ")},  {9, Tag("ENG ")},  {10, Tag("ESN ")},
    {11, Tag("FIN ")}, {12, Tag("FRA ")}, {13, Tag("IWR ")}, {14, Tag("HUN ")}, {15, Tag("ISL ")},
    {16, Tag("ITA ")}, {17, Tag("JPN ")}, {18, Tag("KOR ")}, {19, Tag("NLD ")}, {20, Tag("NOB ")},
    {21, Tag("PLK ")}, {22, Tag("PTB ")}, {23, Tag("RMS ")}, {24, Tag("ROM ")}, {25, Tag("RUS ")},
    {26, Tag("HRV ")}, {27, Tag("SKY ")}, {28, Tag("SQI ")}, {29, Tag("SVE ")}, {30, Tag("THA ")},
    {31, Tag("TRK ")}, {32, Tag("URD ")}, {33, Tag("IND ")}, {87, Tag("IND ")}, {34, Tag("UKR ")},
    {35, Tag("BEL ")}, {36, Tag("SLV ")}, {37, Tag("ETI ")}, {38, Tag("LVI ")}, {39, Tag("LTH ")},
    {40, Tag("TAJ ")}, {41, Tag("FAR ")}, {42, Tag("VIT ")}, {43, Tag("HYE ")}, {44, Tag("AZE ")},
    {45, Tag("EUQ ")}, {46, Tag("USB ")}, {47, Tag("MKD ")}, {49, Tag("TSN ")}, {50, Tag("TSG ")},
    {51, Tag("VEN ")}, {52, Tag("XHS ")}, {53, Tag("ZUL ")}, {54, Tag("AFK ")}, {57, Tag("HIN ")},
    {60, Tag("IRI ")}, {62, Tag("MSL ")}, {69, Tag("BEN ")}, {70, Tag("PAN ")}, {71, Tag("GUJ ")},
    {73, Tag("TAM ")}, {74, Tag("TEL ")}, {75, Tag("KAN ")}, {76, Tag("MAL ")}, {78, Tag("MAR ")},
    {80, Tag("SAN ")}, {82, Tag("WEL ")}, {86, Tag("GLG ")}, {90, Tag("SYR ")}, {96, Tag("BRE ")},
    {118, Tag("LAT ")},
};

// The style is an index into QuoteStyles. The tables below use 1 to 15, and 0 is what GetQuote
// gives for languages they leave out.
struct TIdQuote {
    int32_t id;
    int32_t style;
};

// Full ids whose style differs from that of their primary language: 2055 has style 2, while its
// primary language 7 has style 1.
constexpr TIdQuote ExactQuoteStyles[] = {
    {2055, 2}, {4108, 2}, {2070, 4}, {2074, 12}, {3098, 12},
};

// Keyed by primary language.
constexpr TIdQuote PrimaryQuoteStyles[] = {
    {1, 15},  {13, 15}, {41, 15}, {90, 15}, {99, 15},
    {2, 1},   {5, 1},   {7, 1},   {15, 1},  {27, 1}, {36, 1}, {37, 1}, {39, 1}, {46, 1}, {47, 1}, {55, 1},
    {3, 4},   {10, 4},  {4, 14},  {17, 14}, {6, 3},
    {8, 2},   {16, 2},  {31, 2},  {34, 2},  {35, 2}, {42, 2}, {45, 2},
    {11, 13}, {29, 13}, {12, 6},  {14, 10}, {20, 7}, {21, 11}, {24, 11},
    {25, 5},  {38, 5},  {26, 9},  {28, 8},
};

// A linear search in which the first match wins, so a second row with the same id would never be
// reached. The result points into the table.
template <class TRow, size_t N>
const TRow* FindById(const TRow (&rows)[N], int32_t id)
{
    const auto found = std::find_if(std::begin(rows), std::end(rows), [id](const TRow& row) { return row.id == id; });
    return found == std::end(rows) ? nullptr : &*found;
}

// Primary languages, so each entry covers its countries too: 1041 & 0xFF = 17.
constexpr std::array<int32_t, 8> NotHyphenatedPrimaries{1, 4, 13, 17, 18, 30, 42, 90};

constexpr char16_t SixPerEmSpace = 0x2006;
constexpr int32_t FrenchPrimary = 12;
constexpr int32_t FrenchCanadaId = 3084;

// Built-in sort alphabets, letters separated by spaces.
QString BuiltInAlphabet(int32_t id)
{
    // Compared as a full id: 3082 has the same primary language, 10, but gets no built-in
    // alphabet.
    if (id == 1034)
        return QStringLiteral(u"a b c ch d e f g h i j k l ll m n \u00F1 o p q r s t u v w x y z");
    // From here on countries share an alphabet: 1044 and 2068 both reduce to 20.
    switch (PrimaryLanguage(id)) {
    case 6:
    case 20:
        return QStringLiteral(u"a b c d e f g h i j k l m n o p q r s t u v w x y z \u00E6 \u00F8 \u00E5");
    case 15:
        return QStringLiteral(u"a b c d e f g h i j k l m n o p q r s t u v w x y z \u00FE \u00E6 \u00F6");
    case 29:
        return QStringLiteral(u"a b c d e f g h i j k l m n o p q r s t u v w x y z \u00E5 \u00E4 \u00F6");
    case 82:
        return QStringLiteral(u"a b c ch d dd e f ff g ng h i j k l ll m n o p ph q r rh s t th u v w x y z");
    default:
        return {};
    }
}

// Trims as the alphabet texts have always been trimmed: every character up
// to the space counts as blank.
QString TrimControlsAndSpaces(const QString& text)
{
    // QString::trimmed would not do here: it also strips blanks above U+0020, such as the no-break
    // space, and leaves control characters such as U+0001.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

// Applies NFKD, so one visible letter can become several code points: U+00E5 turns into "a" and
// U+030A. The normalizer belongs to ICU and must not be deleted. An ICU failure gives an empty
// letter.
TLanguageArray::TLetter CompatibilityDecomposed(const QString& letter)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString source(reinterpret_cast<const UChar*>(letter.utf16()), int32_t(letter.size()));
    const icu::UnicodeString decomposed = nfkd->normalize(source, status);
    if (U_FAILURE(status))
        return {};
    TLanguageArray::TLetter codePoints;
    // moveIndex32 steps by code point, so a surrogate pair is read once as one character.
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1))
        codePoints.push_back(char32_t(decomposed.char32At(i)));
    return codePoints;
}

}  // namespace

int32_t TLanguageArray::Count() const
{
    return LanguageRowCount;
}

int32_t TLanguageArray::GetID(int32_t row) const
{
    if (row < 0 || row >= LanguageRowCount)
        return 0;
    return LanguageRows[size_t(row)].ID;
}

// The comparison is exact, so the name of a right-to-left language must include its closing
// left-to-right mark. Row 0 needs no comparison, since its id equals the result for "not found".
int32_t TLanguageArray::GetIDFromName(QStringView name) const
{
    for (int32_t row = 1; row < LanguageRowCount; ++row) {
        if (LanguageRows[size_t(row)].N == name)
            return LanguageRows[size_t(row)].ID;
    }
    return 0;
}

// An id that no row matches, even after the main country is tried, ends at row 0 and is named "No
// Language". The bare id 7 is looked up as 1031.
QString TLanguageArray::GetName(int32_t id) const
{
    int32_t row = id == 0 ? 0 : RowOfId(id);
    // A bare primary language without a row of its own stands for the
    // language in its main country.
    if (row == 0 && id > 0 && id <= 255)
        row = RowOfId(MainCountryOf(id));
    return LanguageRows[size_t(row)].N.toString();
}

// Replaces the old id for Latin, -256, by 1142, the id the tables here know.
int32_t TLanguageArray::Remap(int32_t id)
{
    return id == OldLatinId ? LatinId : id;
}

// First step of the fallback: a regional id drops to its primary language (3079 to 7), and a bare
// primary language goes to its main country (7 to 1031).
int32_t TLanguageArray::GetFallBack1(int32_t id)
{
    return id > 255 ? PrimaryLanguage(id) : MainCountryOf(PrimaryLanguage(id));
}

// Second step, for regional ids only: 3079 goes to 1031. A bare primary language already got its
// main country in the first step, so -1 ends the chain.
int32_t TLanguageArray::GetFallBack2(int32_t id)
{
    return id >= 256 ? MainCountryOf(PrimaryLanguage(id)) : -1;
}

QByteArray TLanguageArray::GetISO639Simple(int32_t id)
{
    return Iso639(id, false);
}

QByteArray TLanguageArray::GetISO639Locale(int32_t id)
{
    return Iso639(id, true);
}

// Own codes are compared first, exactly and with case, so "eo" gives -512 without asking ICU.
// Other names go to ICU: "de-AT" gives 3079.
int32_t TLanguageArray::FromISO639(const QByteArray& name)
{
    for (const TOwnIso639& own : OwnIso639) {
        if (name == QByteArray(own.code.data(), qsizetype(own.code.size())))
            return own.id;
    }
    return PlatformIdOfLocaleName(name);
}

// 2070 finds "PTG " in the exact table before its primary language 22 could give "PTB ". An id in
// neither table, such as -259, gets "dflt".
uint32_t TLanguageArray::GetTagLangSys(int32_t id)
{
    if (const TIdTag* exact = FindById(ExactLangSysTags, id))
        return exact->tag;
    if (const TIdTag* primary = FindById(PrimaryLangSysTags, PrimaryLanguage(id)))
        return primary->tag;
    return Tag("dflt");
}

int32_t TLanguageArray::GetQuote(int32_t id)
{
    if (id <= 0)
        return 0;
    if (const TIdQuote* exact = FindById(ExactQuoteStyles, id))
        return exact->style;
    if (const TIdQuote* primary = FindById(PrimaryQuoteStyles, PrimaryLanguage(id)))
        return primary->style;
    return 0;
}

char16_t TLanguageArray::GetApostrophe(int32_t id)
{
    return id == AncientGreekId ? char16_t(0x1FBF) : char16_t(0x2019);
}

// An empty result says that no space is due before c. Canadian French (3084) also has primary
// language 12, so it is tested first; it spaces only the colon, the other French ids four marks.
QString TLanguageArray::Character(int32_t id, char16_t c)
{
    const bool spaced = id == FrenchCanadaId
                            ? c == u':'
                            : PrimaryLanguage(id) == FrenchPrimary && (c == u'!' || c == u':' || c == u';' || c == u'?');
    if (!spaced)
        return {};
    return QString(QChar(SixPerEmSpace)) + QChar(c);
}

bool TLanguageArray::GetNotHyphenated(int32_t id)
{
    // Without this test a negative id could match by its low byte: -255 & 0xFF is 1, which is
    // listed.
    if (id < 0)
        return false;
    return std::find(NotHyphenatedPrimaries.begin(), NotHyphenatedPrimaries.end(), PrimaryLanguage(id))
        != NotHyphenatedPrimaries.end();
}

void TLanguageArray::SetAlphabet(int32_t id)
{
    if (id == FAlphabetID)
        return;
    // This overload resets FAlphabetID to -1, so the id must be stored afterwards; in the other
    // order the early return above would not recognise a repeated id.
    SetAlphabet(BuiltInAlphabet(id));
    FAlphabetID = id;
}

// Replaces the alphabet by the letters in the text. Only U+0020 separates letters, though blanks
// around each are trimmed, so repeated spaces add no empty entries. A blank text leaves no letters
// and a maximum length of 0.
void TLanguageArray::SetAlphabet(const QString& letters)
{
    FAlphabet.clear();
    FMaxLetterLength = 0;
    QString rest = TrimControlsAndSpaces(letters);
    while (!rest.isEmpty()) {
        qsizetype space = rest.indexOf(u' ');
        if (space < 0)
            space = rest.size();
        // After trimming, rest starts with a character above the space, so space is at least 1 and
        // each round shortens rest.
        TLetter letter = CompatibilityDecomposed(rest.left(space));
        // Measured after decomposition and before the move empties letter: "ch" and U+00E5 both
        // count 2.
        FMaxLetterLength = std::max(FMaxLetterLength, int32_t(letter.size()));
        FAlphabet.push_back(std::move(letter));
        rest = TrimControlsAndSpaces(rest.mid(space));
    }
    FAlphabetID = -1;
}

TLanguageArray::TLetter TLanguageArray::GetLetter(int32_t i) const
{
    if (i < 0 || i >= GetLetterCount())
        return {};
    return FAlphabet[size_t(i)];
}

// Callers in one context share the instance and therefore its alphabet: a SetAlphabet call changes
// what the others read.
TLanguageArray& LanguageArray()
{
    return TAppContext::Current().Global<TLanguageArray>();
}
