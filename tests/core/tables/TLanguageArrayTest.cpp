/*
 * Checks the language table and the lookups built on it: ids and names, fallbacks, quotation
 * marks, punctuation spacing, font language tags, ISO codes and alphabets. Most tests walk a local
 * array of cases, with SCOPED_TRACE telling which one failed. Static lookups need no object, while
 * row access, names and alphabets go through an instance, usually the one LanguageArray() takes
 * from the current TTestContext. Such tests create a context first, and an alphabet set in one
 * context does not reach the next. ISO codes are also compared with Python's locale table where
 * python3 is installed.
 */
#include "core/tables/LanguageData.h"
#include "core/tables/TLanguageArray.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The invisible left-to-right mark that ends the names of right-to-left languages. It takes part
// in name comparisons.
constexpr char16_t Lrm = 0x200E;

// Packs four characters into a number, the first in the low byte. The array type admits only
// literals of four characters plus the terminator, so a three-letter tag needs its trailing space.
uint32_t TagOf(const char (&text)[5])
{
    // "DEU " is 44 45 55 20 in hexadecimal and gives 0x20554544. The uint8_t casts keep a negative
    // char from spreading its sign over the higher bytes.
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16
         | uint32_t(uint8_t(text[3])) << 24;
}

bool IsRightToLeftPrimary(int32_t id)
{
    // The low byte holds the primary language: 1037 is 0x40D and gives 13, and 1065 is 0x429 and
    // gives 41.
    const int32_t primary = id & 0xFF;
    // The table's own ids are negative, and masking them gives unrelated numbers (-257 gives 255),
    // so only positive ids can qualify.
    return id > 0 && (primary == 1 || primary == 13 || primary == 32 || primary == 41 || primary == 90 || primary == 101);
}

// Python's table of Windows locale ids, id -> "ll_CC".
QMap<int32_t, QString> PythonWindowsLocales()
{
    QProcess python;
    python.start("python3", {"-c", "import locale\n"
                                   "for k, v in sorted(locale.windows_locale.items()):\n"
                                   "    print(k, v)\n"});
    // A failed start, a run longer than 30 seconds, a crash and a nonzero exit code all end in an
    // empty map, which the caller must check.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return {};
    QMap<int32_t, QString> locales;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // The text after the last newline is empty and splits into one field, so it is dropped
        // here.
        if (fields.size() == 2)
            locales.insert(fields[0].toInt(), QString::fromLatin1(fields[1]));
    }
    return locales;
}

}  // namespace

TEST(TLanguageArray, TableShape)
{
    TTestContext test;
    const TLanguageArray& languages = LanguageArray();
    // An assertion rather than an expectation, because the checks below rely on fixed row numbers.
    ASSERT_EQ(languages.Count(), 281);
    EXPECT_EQ(languages.GetID(0), 0);
    EXPECT_EQ(languages.GetID(1), 1024);
    EXPECT_EQ(languages.GetID(2), 1);
    EXPECT_EQ(languages.GetID(275), 31770);
    // The last five rows, 276 to 280, hold the negative ids.
    const int32_t ownIds[] = {-257, -258, -259, -512, -513};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(languages.GetID(276 + i), ownIds[i]);
    // Rows outside the table give 0 on both sides. Row 0 has that id too, so 0 alone does not tell
    // a bad row from the first one.
    EXPECT_EQ(languages.GetID(-1), 0);
    EXPECT_EQ(languages.GetID(281), 0);
}

TEST(TLanguageArray, RightToLeftNamesEndWithLeftToRightMark)
{
    int32_t marked = 0;
    for (const TLanguageRow& row : LanguageRows) {
        SCOPED_TRACE(row.ID);
        const bool endsWithMark = row.N.endsWith(QChar(Lrm));
        // Works in both directions: a missing mark fails, and so does a mark on a left-to-right
        // name.
        EXPECT_EQ(endsWithMark, IsRightToLeftPrimary(row.ID)) << row.N.toString().toStdString();
        // Also catches a second mark, or one inside the name, where the endsWith test would not
        // see it.
        EXPECT_EQ(row.N.count(QChar(Lrm)), endsWithMark ? 1 : 0);
        marked += endsWithMark;
        EXPECT_EQ(row.VCSpellID, 0);
    }
    // The loop would still pass if right-to-left rows vanished from the table; the fixed total
    // would not.
    EXPECT_EQ(marked, 27);
}

TEST(TLanguageArray, GetName)
{
    TTestContext test;
    // The main country of a bare language has its id plus 1024, as 7 and 1031 show for German, so
    // 23 ends at 1047. For 200 that would be 1224, which has no name either. 1034 is unnamed here
    // although SetAlphabet knows it.
    struct {
        const char* name;
        int32_t id;
        QString want;
    } cases[] = {
        {"primary language row", 7, "German"},
        {"language in a country", 1031, "German (Germany)"},
        {"primary without a row of its own uses its main country", 23, "Romansh (Switzerland)"},
        {"old Latin id is not remapped here", -256, "No Language"},
        {"unknown large id", 999999, "No Language"},
        {"unknown id above 255 gets no main-country retry", 1034, "No Language"},
        {"id 0", 0, "No Language"},
        {"no proofing", 1024, "No Proofing"},
        {"own id", -259, "Coptic"},
        {"right-to-left name", 1037, QString("Hebrew (Israel)") + QChar(Lrm)},
        {"main-country retry finds nothing", 200, "No Language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageArray().GetName(c.id), c.want);
    }
}

TEST(TLanguageArray, GetIDFromName)
{
    TTestContext test;
    const TLanguageArray& languages = LanguageArray();
    EXPECT_EQ(languages.GetIDFromName(u"German (Austria)"), 3079);
    EXPECT_EQ(languages.GetIDFromName(u"Interlingua"), -513);
    // Two rows are named "Persian"; the first counts.
    EXPECT_EQ(languages.GetIDFromName(QString("Persian") + QChar(Lrm)), 41);
    EXPECT_EQ(languages.GetIDFromName(u"Persian"), 0) << "the mark is part of the name";
    EXPECT_EQ(languages.GetIDFromName(u"german"), 0) << "exact comparison";
    // 0 is both the id of this name and the answer for a name that is not found.
    EXPECT_EQ(languages.GetIDFromName(u"No Language"), 0);
    EXPECT_EQ(languages.GetIDFromName(u"No Proofing"), 1024);
    for (int32_t row = 1; row < languages.Count(); ++row) {
        const int32_t id = languages.GetID(row);
        // This row is the second one named "Persian", so its name leads back to 41 and the round
        // trip cannot hold.
        if (id == 1065)
            continue;
        // Going from id to name and back also proves that the other names are unique.
        EXPECT_EQ(languages.GetIDFromName(languages.GetName(id)), id) << "row " << row;
    }
}

TEST(TLanguageArray, RemapAndFallBacks)
{
    // The old Latin id becomes 1142, which maps to itself, so remapping twice does no harm. Other
    // own ids such as -257 stay as they are.
    EXPECT_EQ(TLanguageArray::Remap(-256), 1142);
    EXPECT_EQ(TLanguageArray::Remap(1142), 1142);
    EXPECT_EQ(TLanguageArray::Remap(-257), -257);
    // A full id falls back to its low byte, then to that byte plus 1024: 3079 is 0xC07 and gives
    // 7, then 1031. A bare id up to 255 goes straight to the second form, and -1 says that no
    // further step exists. 256 has the low byte 0, hence 0 and 1024.
    struct {
        int32_t id, want1, want2;
    } cases[] = {
        {3079, 7, 1031}, {7, 1031, -1}, {1031, 7, 1031}, {255, 1279, -1}, {256, 0, 1024}, {0, 1024, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TLanguageArray::GetFallBack1(c.id), c.want1);
        EXPECT_EQ(TLanguageArray::GetFallBack2(c.id), c.want2);
    }
}

TEST(TLanguageArray, GetQuote)
{
    // A full id can override its primary language. 2055 and 1031 share primary 7 but get styles 2
    // and 1, so the full id has to be tested first. For Portuguese only 2070 is special, and 1046
    // gets the default.
    struct {
        const char* name;
        int32_t id, want;
    } cases[] = {
        {"Swiss German before German", 2055, 2}, {"German", 1031, 1},   {"Austrian German", 3079, 1},
        {"Swiss French before French", 4108, 2}, {"French", 1036, 6},   {"Portugal", 2070, 4},
        {"Brazil by primary 22: default", 1046, 0}, {"Serbian Latin", 2074, 12}, {"Arabic", 1025, 15},
        {"primary 99", 99, 15},                  {"Russian", 1049, 5},  {"Chinese PRC", 2052, 14},
        {"Danish", 1030, 3},                     {"Polish", 1045, 11},  {"no language", 0, 0},
        {"own id", -257, 0},                     {"English", 1033, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t style = TLanguageArray::GetQuote(c.id);
        EXPECT_EQ(style, c.want);
        // The style serves as an index into QuoteStyles, so both bounds are checked apart from the
        // expected value.
        EXPECT_GE(style, 0);
        EXPECT_LT(style, QuoteStyleCount);
    }
}

TEST(TLanguageArray, QuoteStyleMarks)
{
    // A mark may be more than one character: styles 2, 3 and 10 carry a narrow space on the side
    // facing the quoted text, after an opening mark and before a closing one. Code that handles
    // marks must treat them as strings.
    EXPECT_EQ(QuoteStyles[0].Open1.toString(), QString::fromUtf16(u"\u201C"));
    EXPECT_EQ(QuoteStyles[2].Open1.toString(), QString::fromUtf16(u"\u00AB\u2006"));
    EXPECT_EQ(QuoteStyles[2].Close2.toString(), QString::fromUtf16(u"\u2006\u203A"));
    EXPECT_EQ(QuoteStyles[3].Open2.toString(), QString::fromUtf16(u"\u203A\u200A"));
    EXPECT_EQ(QuoteStyles[10].Close2.toString(), QString::fromUtf16(u"\u200A\u00AB"));
    EXPECT_EQ(QuoteStyles[15].Close1.toString(), QString::fromUtf16(u"\u201C"));
}

TEST(TLanguageArray, PunctuationSpacing)
{
    // U+2006, the six-per-em space that goes before the punctuation mark.
    const QString thin = QString::fromUtf16(u"\u2006");
    struct {
        const char* name;
        int32_t id;
        char16_t c;
        QString want;
    } cases[] = {
        {"Canada spaces only the colon", 3084, u'!', ""},
        {"Canada colon", 3084, u':', thin + ":"},
        {"France exclamation", 1036, u'!', thin + "!"},
        {"Swiss French question", 4108, u'?', thin + "?"},
        {"primary French semicolon", 12, u';', thin + ";"},
        {"French comma stays", 1036, u',', ""},
        {"German", 1031, u'!', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result means that the character stays as it is. Otherwise the result holds the
        // space and the character together. Canada's 3084 has the primary language 12 as well, so
        // it must be told apart before the general French rule applies.
        EXPECT_EQ(TLanguageArray::Character(c.id, c.c), c.want);
    }
}

TEST(TLanguageArray, ApostropheAndHyphenation)
{
    // Ancient Greek gets the Greek breathing mark U+1FBF, while modern Greek, 1032, keeps the
    // ordinary U+2019.
    EXPECT_EQ(TLanguageArray::GetApostrophe(-257), char16_t(0x1FBF));
    EXPECT_EQ(TLanguageArray::GetApostrophe(1032), char16_t(0x2019));
    // True means that the language is not hyphenated. Writing direction does not decide this: 1025
    // and 1037 are true, but 1065, also right-to-left, is false.
    struct {
        int32_t id;
        bool want;
    } cases[] = {{1025, true}, {2052, true}, {1037, true}, {1041, true}, {1042, true}, {1054, true},
                 {1066, true}, {1114, true}, {1031, false}, {0, false}, {-257, false}, {1065, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TLanguageArray::GetNotHyphenated(c.id), c.want);
    }
}

TEST(TLanguageArray, GetTagLangSys)
{
    // Several ids may share one tag, as 1057 and 1111 do, so a tag cannot be turned back into an
    // id. Ids without a tag of their own give "dflt", among them the own ids -259 and -512.
    struct {
        int32_t id;
        uint32_t want;
    } cases[] = {
        {1031, TagOf("DEU ")}, {2052, TagOf("ZHS ")}, {1028, TagOf("ZHT ")}, {3076, TagOf("ZHH ")},
        {2068, TagOf("NOR ")}, {1044, TagOf("NOB ")}, {2070, TagOf("PTG ")}, {1046, TagOf("PTB ")},
        {1071, TagOf("MKD ")}, {1142, TagOf("LAT ")}, {-257, TagOf("PGR ")}, {-258, TagOf("CSL ")},
        {1057, TagOf("IND ")}, {1111, TagOf("IND ")}, {0, TagOf("dflt")},    {-259, TagOf("dflt")},
        {-512, TagOf("dflt")}, {1033, TagOf("ENG ")}, {1106, TagOf("WEL ")}, {1133, TagOf("dflt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TLanguageArray::GetTagLangSys(c.id), c.want);
    }
    // Tests the helper itself, since the cases above would also pass if TagOf and the table agreed
    // on another byte order.
    EXPECT_EQ(TagOf("DEU "), 0x20554544u) << "first character in the low byte";
}

TEST(TLanguageArray, OwnIdsHaveTheirOwnIsoCodes)
{
    struct {
        int32_t id;
        const char* code;
    } own[] = {{1142, "la"}, {-257, "grc"}, {-258, "cu"}, {-259, "cop"}, {-512, "eo"}, {-513, "ia"}};
    for (const auto& c : own) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TLanguageArray::GetISO639Simple(c.id), c.code);
        // These languages have no country part, so both forms are the same.
        EXPECT_EQ(TLanguageArray::GetISO639Locale(c.id), c.code);
        EXPECT_EQ(TLanguageArray::FromISO639(c.code), c.id);
    }
    // -256 gives nothing although it stands for Latin: these lookups do not remap, so an old id
    // has to go through Remap first. -260 lies just past the own ids -257 to -259.
    for (int32_t id : {0, -1, -256, -260, INT32_MIN}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(TLanguageArray::GetISO639Simple(id), "");
        EXPECT_EQ(TLanguageArray::GetISO639Locale(id), "");
    }
}

TEST(TLanguageArray, IsoCodesFromThePlatform)
{
    EXPECT_EQ(TLanguageArray::GetISO639Locale(3079), "de-AT");
    EXPECT_EQ(TLanguageArray::GetISO639Simple(3079), "de");
    EXPECT_EQ(TLanguageArray::GetISO639Locale(7), "de") << "a bare language has no country";
    EXPECT_EQ(TLanguageArray::GetISO639Locale(1124), "fil-PH") << "three-letter language";
    // 1024 has a row in the table, "No Proofing", but no ISO code.
    EXPECT_EQ(TLanguageArray::GetISO639Locale(1024), "");
    EXPECT_EQ(TLanguageArray::GetISO639Locale(0x7FFFFFFF), "");
    EXPECT_EQ(TLanguageArray::GetISO639Locale(999999), "");
}

TEST(TLanguageArray, IsoLocalesAgreeWithPythonWindowsLocales)
{
    // Without python3 the test is skipped, but an interpreter that is present and yields no table
    // is a failure.
    if (QStandardPaths::findExecutable("python3").isEmpty())
        GTEST_SKIP() << "python3 not installed";
    const QMap<int32_t, QString> python = PythonWindowsLocales();
    ASSERT_FALSE(python.isEmpty()) << "python3 gave no locale table";

    // Where Python's table holds a code that is no ISO code (or is simply
    // wrong), or follows an older Windows name, the locale data we use holds.
    const QMap<int32_t, QByteArray> pythonDiffers = {
        {4, "zh"},          // zh_CHS: .NET name, not ISO
        {31748, "zh"},      // zh_CHT: .NET name, not ISO
        {1070, "hsb-DE"},   // wen: the old collective code for Sorbian
        {1107, "km-KH"},    // kh is no ISO 639 code
        {1125, "dv-MV"},    // div: the three-letter form of dv
        {1131, "qu-BO"},    // quz: Cusco Quechua; the table names Quechua
        {2155, "qu-EC"},    //
        {3179, "qu-PE"},    //
        {1132, "nso-ZA"},   // ns is no ISO 639 code
        {1164, "fa-AF"},    // gbz is Zoroastrian Dari, not the Dari of Afghanistan
        {2074, "sr-CS"},    // SP is no ISO 3166 code
        {3098, "sr-CS"},    //
        {2143, "tzm-DZ"},   // tmz: transposed letters
        {8201, "en-JM"},    // JA: Jamaica is JM
        {9225, "en-029"},   // CB is no ISO 3166 code; 029 is the Caribbean
        {14346, "es-UY"},   // UR: Uruguay is UY
        {18441, "en-SG"},   // Python repeats India for Singapore
    };

    int32_t compared = 0;
    for (const TLanguageRow& row : LanguageRows) {
        // Leaves out the own ids, id 0 and Latin, whose code is fixed by the table's own rule and
        // tested above, as well as ids that Python does not list.
        if (row.ID <= 0 || row.ID == 1142 || !python.contains(row.ID))
            continue;
        SCOPED_TRACE(row.N.toString().toStdString());
        const QByteArray mine = TLanguageArray::GetISO639Locale(row.ID);
        // Listed exceptions are held to the value given here and do not count as compared.
        if (pythonDiffers.contains(row.ID)) {
            EXPECT_EQ(mine, pythonDiffers.value(row.ID));
            continue;
        }
        // Python writes de_AT where the platform form is de-AT.
        EXPECT_EQ(mine, python.value(row.ID).replace('_', '-').toLatin1()) << "id " << row.ID;
        EXPECT_EQ(TLanguageArray::GetISO639Simple(row.ID), mine.split('-').first()) << "id " << row.ID;
        ++compared;
    }
    // Keeps the test from passing when the filters skip nearly every row. It is a lower bound, so
    // Python's table may vary a little.
    EXPECT_GT(compared, 180);
}

TEST(TLanguageArray, FromISO639)
{
    // Every unreadable code gives 0. The one with an embedded zero states its length, 5, because a
    // plain literal would end at the zero and be read as "de", which is 7.
    struct {
        const char* name;
        QByteArray code;
        int32_t want;
    } cases[] = {
        {"language and country", "de-AT", 3079},
        {"bare language", "de", 7},
        {"British English", "en-GB", 2057},
        {"three-letter language", "fil-PH", 1124},
        {"empty", "", 0},
        {"unknown language", "qqq", 0},
        {"not a locale name at all", "de AT!", 0},
        {"underscore is not the platform's form", "de_AT", 0},
        {"embedded zero", QByteArray("de\0AT", 5), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TLanguageArray::FromISO639(c.code), c.want);
    }
}

TEST(TLanguageArray, IsoLocaleRoundTrips)
{
    for (int32_t id : {1031, 3079, 2055, 1033, 2057, 1036, 3084, 1049, 1032, 1041, 2052, 1037, 1025}) {
        SCOPED_TRACE(id);
        // The country must survive the trip: 1031 has to come back as 1031 and not as the bare
        // language 7.
        EXPECT_EQ(TLanguageArray::FromISO639(TLanguageArray::GetISO639Locale(id)), id);
    }
}

TEST(TLanguageArray, BuiltInAlphabets)
{
    TTestContext test;
    TLanguageArray& languages = LanguageArray();
    // Lengths count code points, so a letter with one combining mark has length 2, just like "ch".
    struct {
        const char* name;
        int32_t id, letters, maxLength;
    } cases[] = {
        // Letters with a diacritic count as base letter and mark.
        {"Spanish, traditional sort", 1034, 29, 2},
        {"Danish", 1030, 29, 2},
        {"Norwegian Nynorsk by its primary language", 2068, 29, 2},
        {"Icelandic", 1039, 29, 2},
        {"Swedish in Finland", 2077, 29, 2},
        {"Welsh", 1106, 34, 2},
        {"modern Spanish has none", 3082, 0, 0},
        {"English has none", 1033, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases load into the same instance. The two languages without an alphabet come last,
        // so their zeros show that the Welsh letters were dropped.
        languages.SetAlphabet(c.id);
        // The id is recorded even when the language has no built-in alphabet.
        EXPECT_EQ(languages.AlphabetID(), c.id);
        EXPECT_EQ(languages.GetLetterCount(), c.letters);
        EXPECT_EQ(languages.GetMaxLetterLength(), c.maxLength);
    }

    languages.SetAlphabet(1034);
    // Indexes start at 0: a, b, c, then "ch" at 3. The last of the 29 letters is at 28, and index
    // 29 gives an empty letter.
    EXPECT_EQ(languages.GetLetter(3), (TLanguageArray::TLetter{U'c', U'h'}));
    EXPECT_EQ(languages.GetLetter(15), (TLanguageArray::TLetter{U'n'}));
    EXPECT_EQ(languages.GetLetter(16), (TLanguageArray::TLetter{U'n', 0x0303})) << "n with tilde, decomposed";
    EXPECT_EQ(languages.GetLetter(28), (TLanguageArray::TLetter{U'z'}));
    EXPECT_TRUE(languages.GetLetter(29).empty());

    // Welsh letters in the order of the language's own collation.
    languages.SetAlphabet(1106);
    EXPECT_EQ(languages.GetLetter(5), (TLanguageArray::TLetter{U'd', U'd'}));
    // "ng" sorts after g, which is why it stands at 10, well before n at 18.
    EXPECT_EQ(languages.GetLetter(10), (TLanguageArray::TLetter{U'n', U'g'}));
    EXPECT_EQ(languages.GetLetter(18), (TLanguageArray::TLetter{U'n'}));
    EXPECT_TRUE(languages.GetLetter(-1).empty());
}

TEST(TLanguageArray, SettingTheLoadedIdAgainChangesNothing)
{
    TTestContext test;
    TLanguageArray& languages = LanguageArray();
    EXPECT_EQ(languages.AlphabetID(), -1);
    languages.SetAlphabet(1034);
    languages.SetAlphabet(1034);
    // If the second call added its letters to those of the first, the count would be 58.
    EXPECT_EQ(languages.GetLetterCount(), 29);
    EXPECT_EQ(languages.GetMaxLetterLength(), 2);

    // A text-set alphabet has the id -1, so asking for -1 keeps it.
    languages.SetAlphabet(QStringLiteral("x y"));
    languages.SetAlphabet(-1);
    EXPECT_EQ(languages.GetLetterCount(), 2);
    languages.SetAlphabet(1034);
    EXPECT_EQ(languages.GetLetterCount(), 29) << "a text alphabet in between forces a reload";
}

TEST(TLanguageArray, AlphabetFromText)
{
    // A separate object without a context: alphabets need none. Danish is loaded first, so letters
    // left over from it would show in the count.
    TLanguageArray languages;
    languages.SetAlphabet(1030);
    languages.SetAlphabet(QString::fromUtf16(u"\t  a   \uFB01  \u01C4\u0301 b\tc \r\n"));
    EXPECT_EQ(languages.AlphabetID(), -1);
    // The tab at the start and the line break at the end are trimmed and form no letters.
    ASSERT_EQ(languages.GetLetterCount(), 4);
    EXPECT_EQ(languages.GetLetter(0), (TLanguageArray::TLetter{U'a'}));
    EXPECT_EQ(languages.GetLetter(1), (TLanguageArray::TLetter{U'f', U'i'})) << "compatibility decomposition";
    // U+01C4 decomposes into D, Z and a caron; the acute accent that follows makes four code
    // points, the longest letter here.
    EXPECT_EQ(languages.GetLetter(2), (TLanguageArray::TLetter{U'D', U'Z', 0x030C, 0x0301}));
    EXPECT_EQ(languages.GetLetter(3), (TLanguageArray::TLetter{U'b', U'\t', U'c'})) << "only spaces separate";
    EXPECT_EQ(languages.GetMaxLetterLength(), 4);

    QString astral = QString::fromUcs4(U"\U0001D400 ");  // mathematical bold A, then a lone surrogate
    astral += QChar(char16_t(0xD800));
    languages.SetAlphabet(astral);
    // The unpaired surrogate still counts as a letter.
    EXPECT_EQ(languages.GetLetterCount(), 2);
    EXPECT_EQ(languages.GetLetter(0), (TLanguageArray::TLetter{U'A'})) << "mathematical bold A";

    languages.SetAlphabet(QString("   "));
    EXPECT_EQ(languages.GetLetterCount(), 0);
    EXPECT_EQ(languages.GetMaxLetterLength(), 0);
}

TEST(TLanguageArray, OneInstancePerContext)
{
    {
        TTestContext test;
        LanguageArray().SetAlphabet(1034);
        // The instance is the global that the context holds, so it is replaced along with the
        // context.
        EXPECT_EQ(&LanguageArray(), &test.Context().Global<TLanguageArray>());
        EXPECT_EQ(LanguageArray().AlphabetID(), 1034);
    }
    TTestContext fresh;
    EXPECT_EQ(LanguageArray().AlphabetID(), -1);
}
