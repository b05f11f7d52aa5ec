/*
 * Checks case mapping of single characters, of whole strings and of code point arrays. Results are
 * strings because one character may become several, and the language matters, above all for the
 * Turkish i. LowerCaseLang looks at the surrounding letters, while LowerCaseFull maps each code
 * point alone. The last test compares the single-character mappings with Python over a wide range
 * of code points.
 */
#include "core/text/CaseMapping.h"
#include "core/text/UnicodeText.h"
#include "support/TestSupport.h"
#include "tests/core/Python3.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Windows language ids. Turkish pairs i with İ and ı with I, so it gives other results than the
// two ids below.
constexpr int32_t Turkish = 1055;
constexpr int32_t EnglishUs = 1033;
constexpr int32_t German = 1031;

// Takes the length from the view, so the text need not end with a zero.
QString CaseMappingTestU(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Works on code points, so a surrogate pair gives one number: U+10400 becomes "10400".
QString Hex(const QString& text)
{
    QStringList units;
    // Upper case without leading zeros, to match the %X format of the Python script.
    for (const uint32_t cp : StrToUcs4Array(text))
        units.append(QString::number(cp, 16).toUpper());
    return units.join(' ');
}

}  // namespace

TEST(CaseMapping, OneCharacterPerLanguage)
{
    // Title case is a mapping of its own: for dz it gives U+01C5 and not the capital U+01C4, and
    // for ß it gives "Ss" where upper case gives "SS". Characters without case, even a lone
    // surrogate, come back unchanged.
    struct {
        const char* name;
        std::function<QString(uint32_t, int32_t)> map;
        uint32_t cp;
        int32_t lang;
        QString want;
    } cases[] = {
        {"lower Turkish I", LowerCharLang, 'I', Turkish, CaseMappingTestU(u"ı")},
        {"lower English I", LowerCharLang, 'I', EnglishUs, "i"},
        {"lower Turkish dotted I", LowerCharLang, 0x130, Turkish, "i"},
        {"lower English dotted I", LowerCharLang, 0x130, EnglishUs, CaseMappingTestU(u"i\u0307")},
        {"lower capital sharp s", LowerCharLang, 0x1E9E, German, CaseMappingTestU(u"ß")},
        {"lower Deseret", LowerCharLang, 0x10400, EnglishUs, CaseMappingTestU(u"\U00010428")},
        {"lower digit", LowerCharLang, '7', EnglishUs, "7"},
        {"upper Turkish i", UpperCharLang, 'i', Turkish, CaseMappingTestU(u"İ")},
        {"upper English i", UpperCharLang, 'i', EnglishUs, "I"},
        {"upper Turkish dotless i", UpperCharLang, 0x131, Turkish, "I"},
        {"upper sharp s", UpperCharLang, 0xDF, German, "SS"},
        {"upper n with apostrophe", UpperCharLang, 0x149, EnglishUs, CaseMappingTestU(u"\u02BCN")},
        {"upper Deseret", UpperCharLang, 0x10428, EnglishUs, CaseMappingTestU(u"\U00010400")},
        {"upper Adlam", UpperCharLang, 0x1E922, EnglishUs, CaseMappingTestU(u"\U0001E900")},
        {"upper emoji", UpperCharLang, 0x1F600, EnglishUs, CaseMappingTestU(u"\U0001F600")},
        {"upper lone surrogate", UpperCharLang, 0xD800, EnglishUs, CaseMappingTestU(u"\xD800")},
        {"title Turkish i", TitleCharLang, 'i', Turkish, CaseMappingTestU(u"İ")},
        {"title English i", TitleCharLang, 'i', EnglishUs, "I"},
        {"title dz", TitleCharLang, 0x1C6, EnglishUs, CaseMappingTestU(u"\u01C5")},
        {"title DZ", TitleCharLang, 0x1C4, EnglishUs, CaseMappingTestU(u"\u01C5")},
        {"title sharp s", TitleCharLang, 0xDF, German, "Ss"},
        {"title Deseret", TitleCharLang, 0x10428, EnglishUs, CaseMappingTestU(u"\U00010400")},
        {"title combining mark", TitleCharLang, 0x301, EnglishUs, CaseMappingTestU(u"\u0301")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.map(c.cp, c.lang), c.want);
    }
}

TEST(CaseMapping, Strings)
{
    // Ids without special rules, such as -1, -256 or an unknown one, still get the general
    // mapping. The final sigma comes out as ς here, because the whole word is seen.
    struct {
        const char* name;
        std::function<QString(const QString&, int32_t)> map;
        QString text;
        int32_t lang;
        QString want;
    } cases[] = {
        {"lower Turkish dotted I", LowerCaseLang, CaseMappingTestU(u"İ"), Turkish, "i"},
        {"lower Turkish word", LowerCaseLang, CaseMappingTestU(u"IŞIK İZMİR"), Turkish, CaseMappingTestU(u"ışık izmir")},
        {"lower English dotted I", LowerCaseLang, CaseMappingTestU(u"İ"), EnglishUs, CaseMappingTestU(u"i\u0307")},
        {"lower final sigma", LowerCaseLang, CaseMappingTestU(u"ΟΔΟΣ"), -1, CaseMappingTestU(u"οδος")},
        {"lower own language", LowerCaseLang, "ABC", -256, "abc"},
        {"upper Turkish i", UpperCaseLang, "i", Turkish, CaseMappingTestU(u"İ")},
        {"upper Turkish word", UpperCaseLang, CaseMappingTestU(u"ışık izmir"), Turkish, CaseMappingTestU(u"IŞIK İZMİR")},
        {"upper English i", UpperCaseLang, "i", EnglishUs, "I"},
        {"upper German sharp s", UpperCaseLang, CaseMappingTestU(u"straße"), German, "STRASSE"},
        {"upper own language", UpperCaseLang, CaseMappingTestU(u"ἄλφα"), -256, CaseMappingTestU(u"ἌΛΦΑ")},
        {"upper unknown language id", UpperCaseLang, CaseMappingTestU(u"iß"), 0x7FFE, "ISS"},
        {"upper supplementary", UpperCaseLang, CaseMappingTestU(u"\U00010428x"), EnglishUs, CaseMappingTestU(u"\U00010400X")},
        {"upper empty", UpperCaseLang, "", Turkish, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.map(c.text, c.lang), c.want);
    }
}

TEST(CaseMapping, LowerCaseFullMapsEachCodePointAlone)
{
    EXPECT_EQ(LowerCaseFull(CaseMappingTestU(u"\u0130")), CaseMappingTestU(u"i\u0307"));
    // No context: a final capital sigma is an ordinary small sigma here.
    EXPECT_EQ(LowerCaseFull(CaseMappingTestU(u"ΟΔΟΣ")), CaseMappingTestU(u"οδοσ"));
    // The surrogate pair is read as one code point, so U+10400 becomes U+10428.
    EXPECT_EQ(LowerCaseFull(CaseMappingTestU(u"A\U00010400")), CaseMappingTestU(u"a\U00010428"));
    // An unpaired high surrogate stays, and so does the letter it took along.
    EXPECT_EQ(LowerCaseFull(CaseMappingTestU(u"\xD801" u"Ab")), CaseMappingTestU(u"\xD801" u"Ab"));

    // The array is changed in place and may grow: İ becomes i and a combining dot, so three codes
    // turn into four.
    TUCS4Array codes{0x130, 'A', 0x1E9E};
    Ucs4ArrayToLower(codes);
    EXPECT_EQ(codes, (TUCS4Array{'i', 0x307, 'a', 0xDF}));
}

// The full mappings of every assigned code point below U+20000 agree with
// Python's str.lower/upper/title of the one character. Python's database
// (unicodedata.unidata_version, 14.0.0 on Debian 12) may be older than ICU's
// (U_UNICODE_VERSION, 15.0 with ICU 72): code points unassigned in either are
// skipped.
TEST(CaseMapping, FullMappingsAgreeWithPython)
{
    // A character that no mapping changes is printed as one field, others as four: code, lower,
    // upper and title. Results of several code points are joined by dots. Only ASCII is written,
    // so even surrogates can be listed.
    const auto lines = RunPython3(
        "import unicodedata\n"
        "def h(s): return '.'.join('%X' % ord(c) for c in s)\n"
        "for c in range(0x20000):\n"
        "    ch = chr(c)\n"
        "    if unicodedata.category(ch) == 'Cn': continue\n"
        "    if ch.lower() == ch and ch.upper() == ch and ch.title() == ch: print('%X' % c)\n"
        "    else: print('%X %s %s %s' % (c, h(ch.lower()), h(ch.upper()), h(ch.title())))\n");
    if (!lines)
        GTEST_SKIP() << "python3 not installed";
    // Brings our results into the script's notation: "SS" becomes 53.53.
    auto dotted = [](const QString& text) { return Hex(text).replace(' ', '.'); };
    int32_t compared = 0;
    for (const QByteArray& line : *lines) {
        const QList<QByteArray> fields = line.split(' ');
        const uint32_t cp = fields[0].toUInt(nullptr, 16);
        // The script has already left out what Python does not know; this drops what our own data
        // leaves unassigned.
        if (GeneralCategory(cp) == TUnicodeCategory::Cn)
            continue;
        const QString self = QString::fromLatin1(fields[0]);
        SCOPED_TRACE(self.toStdString());
        // With a single field there is nothing to read at indexes 1 to 3, so the character itself
        // is expected. English is used because Python's mappings know no Turkish rules.
        const bool mapped = fields.size() == 4;
        EXPECT_EQ(dotted(LowerCharLang(cp, EnglishUs)), mapped ? QString(fields[1]) : self);
        EXPECT_EQ(dotted(UpperCharLang(cp, EnglishUs)), mapped ? QString(fields[2]) : self);
        EXPECT_EQ(dotted(TitleCharLang(cp, EnglishUs)), mapped ? QString(fields[3]) : self);
        ++compared;
    }
    // Guards against a cut-off list or a category lookup that skips too much, either of which
    // would let the loop pass with little compared.
    EXPECT_GT(compared, 80000);
}
