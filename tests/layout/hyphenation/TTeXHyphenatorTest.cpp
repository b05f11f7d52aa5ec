/*
 * Follows TeX patterns from the bytes of a file to the breaks in a word. The parser tests look at
 * the symbols alone; the others bind a language to a file, run the pattern procedure on a word and
 * release the language again. Bindings live in one list, where languages with the same source
 * share a table and tables are unloaded and loaded again on demand. A test therefore releases what
 * it binds, and the list tests use separate files whenever they need separate tables.
 */
#include "tests/layout/HyphenationSupport.h"

#include "layout/hyphenation/TParser.h"
#include "layout/hyphenation/TTeXHyphenatorList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The word as the pattern procedure of the language breaks it.
QString Hyphenated(int32_t lang, const QString& word)
{
    // The start value 7 is not a break, so an unbound language gives the word back unchanged.
    std::vector<uint8_t> ph(size_t(word.size()), 7);
    TeXHyphProc(lang, reinterpret_cast<const char16_t*>(word.utf16()), uint32_t(word.size()), ph.data());
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // The first letter is not exempt, so a flag set there would show as a leading hyphen and
        // fail the comparison.
        if (ph[size_t(i)] == 1)
            out += u'-';
        out += word[i];
    }
    return out;
}

// Binds a language to a TeX pattern file of the patterns and returns how it
// breaks the word.
QString WithPatterns(TTestContext& test, const QByteArray& patterns, const QString& word)
{
    // The number also goes into the file name, so no two calls share a file, and no table read for
    // earlier patterns can be reused.
    static int32_t lang = 5000;
    ++lang;
    const QString file =
        WritePatternFile(test.TempFolder(), QStringLiteral("p%1.tex").arg(lang), "\\patterns{" + patterns + "}");
    EXPECT_TRUE(InitTeXHyphenator(lang, file, -1, QString()));
    const QString result = Hyphenated(lang, word);
    ReleaseTeXHyphenator(lang);
    return result;
}

// The symbols of a file: "{", "}", "P" (patterns), "H" (hyphenation) and
// the tokens, separated by blanks.
QString Symbols(const QString& file, const TParser::TCodeList& codes, const QString& macros = QString(),
                bool dictionary = false)
{
    TParser parser(file, codes, macros);
    // The charset line has to be taken before the first symbol, or it would be read as a pattern.
    if (dictionary)
        parser.ReadCharset();
    QStringList out;
    // A parser that stops advancing ends after 100 symbols with " ..." in the result, so the test
    // fails instead of hanging.
    for (int guard = 0; guard < 100; ++guard) {
        switch (parser.GetSym()) {
        case TParser::SymEnd: return out.join(' ');
        case TParser::SymOpen: out << "{"; break;
        case TParser::SymClose: out << "}"; break;
        case TParser::SymPatterns: out << "P"; break;
        case TParser::SymHyphenation: out << "H"; break;
        // The token lies in the parser's own buffer and is copied before the next GetSym can
        // replace it.
        default: out << QString::fromStdU16String(parser.Pattern);
        }
    }
    return out.join(' ') + " ...";
}

struct TPatternCase {
    const char* name;
    QByteArray patterns;
    QString word, want;
};

void ExpectBreaks(std::initializer_list<TPatternCase> cases)
{
    TTestContext test;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithPatterns(test, c.patterns, c.word), c.want);
    }
}

TParser::TCodeList Identity()
{
    // Each byte stands for the character of the same number, as in ISO 8859-1. Tests overwrite
    // single entries to see when the list is used.
    TParser::TCodeList codes{};
    for (size_t b = 0; b < codes.size(); ++b)
        codes[b] = char16_t(b);
    return codes;
}

}  // namespace

TEST(TTeXHyphenator, LiangValues)
{
    // Patterns with equal letters replace each other: after "1ba" comes "b1a", which puts 1
    // between b and a and gives "ab-ab". In the reverse order 1 stands before b, where only one
    // letter precedes it, so nothing is left. At the same place the largest value decides: 2 from
    // "ab2a" forbids the break that 3 from "ab3a" allows. In ".ab1" and "1e." the second asks for
    // a break before the final e, which leaves a single letter and is dropped.
    ExpectBreaks({
        {"a later pattern with the same letters replaces", "1ba\nb1a", "abab", "ab-ab"},
        {"and the other way round", "b1a\n1ba", "abab", "abab"},
        {"a larger even value wins", "b1a\nab2a", "abab", "abab"},
        {"a larger odd value wins", "b1a\nab3a", "abab", "ab-ab"},
        {"three letters are too few", "1ba\nb1a", "aba", "aba"},
        {"four letters break only after the second", "1a1b1c1d1", "abcd", "ab-cd"},
        {"two letters stay before and after every break", "1a1b1c1d1e1", "abcde", "ab-c-de"},
        {"word edges match dots", ".ab1\n1e.", "abcde", "ab-cde"},
        {"non-letters separate words", "1a1b1c1d1", "abcd-abcd", "ab-cd-ab-cd"},
    });
}

// Patterns and words were folded for A to Z only, so capitalised words of
// other scripts missed every pattern that begins with their first letter.
TEST(TTeXHyphenator, CapitalsOfEveryScriptMeetTheirPatterns)
{
    // Lower case serves the matching only; the breaks are put into the word as it was written,
    // capitals included.
    ExpectBreaks({
        {"accented Latin", ".äb1", "Äbcd", "Äb-cd"},
        {"Greek", ".αβ1", "Αβγδ", "Αβ-γδ"},
        {"Cyrillic", ".бв1", "Бвгд", "Бв-гд"},
        {"capitals in the patterns", ".ÄB1", "äbcd", "äb-cd"},
    });
}

TEST(TTeXHyphenator, ExceptionWords)
{
    TTestContext test;
    const QString file = WritePatternFile(test.TempFolder(), "x.tex",
                                          "\\patterns{1a1b1c1d1e1}\n\\hyphenation{ab-cde -a-b-c- aB-c}");
    // The checks below need the table, so a failed binding ends the test here.
    ASSERT_TRUE(InitTeXHyphenator(1031, file, -1, QString()));
    EXPECT_EQ(Hyphenated(1031, "abcde"), "ab-cde");   // patterns are not consulted
    // An exception holds for the whole word only. With x at both ends the patterns apply and ask
    // for breaks around each of a to e; those with fewer than two letters on a side are dropped.
    EXPECT_EQ(Hyphenated(1031, "xabcdex"), "xa-b-c-d-ex");
    EXPECT_EQ(Hyphenated(1031, "abc"), "abc");        // a phrase of 3: no point
    EXPECT_EQ(Hyphenated(1031, "ABCDE"), "AB-CDE");
    ReleaseTeXHyphenator(1031);
}

TEST(TParser, Symbols)
{
    TTestContext test;
    TParser::TCodeList codes = Identity();
    // The replaced entries are Cyrillic letters that the test texts do not contain, so one in the
    // output proves that the code went through the list. ^^e4 is 0xE4, ^^? is 127, and in ^^4xy
    // only the 4 is a hex digit, so the code is 4 and xy is read on.
    codes[0xE4] = u'ж';
    codes[127] = u'ю';
    codes[4] = u'д';
    struct {
        const char* name;
        QByteArray text;
        QString want;
    } cases[] = {
        {"comments run to the line end", "a1b % c1d\ne1f", "a1b e1f"},
        {"a control word is skipped to the next blank", "\\message{c1d e1f} g1h", "e1f } g1h"},
        {"the two groups", "\\patterns{a1b}\\hyphenation{ab-cd}", "P { a1b } H { ab-cd }"},
        {"endinput ends the input", "a1b \\endinput c1d", "a1b"},
        {"a transparent group", "\\n{a1b} c1d}", "a1b c1d }"},
        {"accent commands", "\\\"a1b x\\'ey", "a1b xey"},
        {"^^ and two hex digits through the code list", "^^e4b", "жb"},
        {"^^? gives code 127", "a^^?b", "aюb"},
        {"^^ and one digit: the rest read again", "a^^4xy", "aдxy"},
        {"a lone caret", "a^b", ""},
        {"tokens are folded to lower case", "ÄBC ΑΒΓ", "äbc αβγ"},
        {"tokens of one character are skipped", "a b cd", "cd"},
        {"an unterminated group ends with the file", "\\patterns{a1b c1d", "P { a1b c1d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Symbols(WritePatternFile(test.TempFolder(), "s.tex", c.text), codes), c.want);
    }
}

TEST(TParser, MacroFileReplacesCharacters)
{
    TTestContext test;
    // Each line maps the text before the tab to the text after it; a line without a tab is
    // skipped. So "ss1t" becomes "ß1t", while "s1s" stays, because its two s are not adjacent.
    const QString macros = WritePatternFile(test.TempFolder(), "m.txt", "\"a\tä\r\nss\tß\r\nbad line\r\n");
    const QString file = WritePatternFile(test.TempFolder(), "s.tex", "\"ab1c ss1t s1s \"x");
    EXPECT_EQ(Symbols(file, Identity(), macros), "äb1c ß1t s1s");
    // A missing macro file is no error: the file is read without replacements, and the quotation
    // mark drops out.
    EXPECT_EQ(Symbols(file, Identity(), test.TempFolder() + "/missing.txt"), "ab1c ss1t s1s");
}

TEST(TParser, DictionaryNamesItsCharset)
{
    TTestContext test;
    const QString utf8 = WritePatternFile(test.TempFolder(), "u.dic", "UTF-8\n\xC3\xA4" "1b\n");
    EXPECT_EQ(Symbols(utf8, Identity(), QString(), true), "ä1b");
    // The same letter is one byte here and two in the UTF-8 file, yet gives the same token. D6 is
    // the capital Ö, so folding must come after the conversion.
    const QString latin1 = WritePatternFile(test.TempFolder(), "l.dic", "ISO8859-1\n\xE4" "1b\n\xD6" "1c\n");
    EXPECT_EQ(Symbols(latin1, Identity(), QString(), true), "ä1b ö1c");
}

TEST(TTeXHyphenator, UnreadableFileBindsNothing)
{
    TTestContext test;
    EXPECT_FALSE(InitTeXHyphenator(1031, test.TempFolder() + "/missing.tex", -1, QString()));
    // A failed binding leaves the language without patterns, and asking for it still returns the
    // word whole.
    EXPECT_EQ(Hyphenated(1031, "abcdef"), "abcdef");
    ReleaseTeXHyphenator(1031);
    EXPECT_EQ(TeXHyphenators().Items().size(), 0u);
}

TEST(TTeXHyphenator, CodePageOfAnEightBitFile)
{
    TTestContext test;
    // Windows-1253: byte E4 is δ.
    const QString file = WritePatternFile(test.TempFolder(), "g.tex", "\\patterns{\xE4" "1\xE5}");
    ASSERT_TRUE(InitTeXHyphenator(1032, file, 1253, QString()));
    // Read as Windows-1253 the pattern is δ1ε, so the break falls between these two letters. Under
    // another code page the bytes would be other letters and would not match.
    EXPECT_EQ(Hyphenated(1032, "αδεζ"), "αδ-εζ");
    ReleaseTeXHyphenator(1032);
}

TEST(TTeXHyphenatorList, LanguagesOnOneFileShareOneTable)
{
    TTestContext test;
    const QString file = WritePatternFile(test.TempFolder(), "x.tex", "\\patterns{a1b}");
    // The order counts: the first language reads the file and owns the table, and the next two
    // only link to it.
    ASSERT_TRUE(InitTeXHyphenator(1, file, -1, QString()));
    ASSERT_TRUE(InitTeXHyphenator(2, file, -1, QString()));
    ASSERT_TRUE(InitTeXHyphenator(3, file, -1, QString()));
    TTeXHyphenatorList& list = TeXHyphenators();
    TTeXHyphenator* owner = list.Find(1);
    EXPECT_TRUE(owner->Loaded());
    EXPECT_EQ(list.Find(2)->Link, owner);
    EXPECT_FALSE(list.Find(2)->Loaded());
    EXPECT_EQ(Hyphenated(2, "aabb"), "aa-bb");

    // The owner's table goes with it. The next language in line takes over the links but reads the
    // file only when a word needs it. The pointer to the old owner is not used after this point.
    ReleaseTeXHyphenator(1);
    EXPECT_EQ(list.Find(1), nullptr);
    TTeXHyphenator* heir = list.Find(2);
    EXPECT_EQ(heir->Link, nullptr);
    EXPECT_FALSE(heir->Loaded());
    EXPECT_EQ(list.Find(3)->Link, heir);
    EXPECT_EQ(Hyphenated(3, "aabb"), "aa-bb");  // loads the heir's table
    EXPECT_TRUE(heir->Loaded());
    ReleaseTeXHyphenator(2);
    ReleaseTeXHyphenator(3);
}

TEST(TTeXHyphenatorList, MacroFileOrCodePageKeepsATableApart)
{
    TTestContext test;
    const QString file = WritePatternFile(test.TempFolder(), "x.tex", "\\patterns{a1b}");
    const QString macros = WritePatternFile(test.TempFolder(), "m.txt", "q\tb\r\n");
    // All three use one file, but another macro file or code page yields other patterns from the
    // same bytes, so linking 2 or 3 to the first table would give wrong breaks.
    ASSERT_TRUE(InitTeXHyphenator(1, file, -1, QString()));
    ASSERT_TRUE(InitTeXHyphenator(2, file, -1, macros));
    ASSERT_TRUE(InitTeXHyphenator(3, file, 1251, QString()));
    for (int32_t lang : {2, 3}) {
        EXPECT_EQ(TeXHyphenators().Find(lang)->Link, nullptr);
        EXPECT_TRUE(TeXHyphenators().Find(lang)->Loaded());
    }
    for (int32_t lang : {1, 2, 3})
        ReleaseTeXHyphenator(lang);
}

TEST(TTeXHyphenatorList, IdleAndSurplusTablesUnload)
{
    TTestContext test;
    TTeXHyphenatorList& list = TeXHyphenators();
    // Five separate files prevent linking, and the second that passes after each load gives every
    // table its own age.
    for (int32_t lang = 1; lang <= 5; ++lang) {
        const QString file = WritePatternFile(test.TempFolder(), QStringLiteral("%1.tex").arg(lang), "\\patterns{a1b}");
        ASSERT_TRUE(InitTeXHyphenator(lang, file, -1, QString()));
        test.Clock().Advance(1000);
    }
    // A sixth table: the oldest of the five goes first.
    const QString sixth = WritePatternFile(test.TempFolder(), "6.tex", "\\patterns{a1b}");
    ASSERT_TRUE(InitTeXHyphenator(6, sixth, -1, QString()));
    EXPECT_FALSE(list.Find(1)->Loaded());
    for (int32_t lang = 2; lang <= 6; ++lang)
        EXPECT_TRUE(list.Find(lang)->Loaded()) << lang;
    // Asking for 1 counts as a use and needs a sixth place. After the loads one second apart, 2
    // has been unused the longest and has to go.
    EXPECT_EQ(Hyphenated(1, "aabb"), "aa-bb");  // loads again; 2 is now the oldest
    EXPECT_FALSE(list.Find(2)->Loaded());

    // Idle for more than five minutes: unloaded when a table is next needed.
    test.Clock().Advance(5 * 60 * 1000 + 1);
    EXPECT_EQ(Hyphenated(2, "aabb"), "aa-bb");
    for (int32_t lang = 1; lang <= 6; ++lang)
        EXPECT_EQ(list.Find(lang)->Loaded(), lang == 2) << lang;
    for (int32_t lang = 1; lang <= 6; ++lang)
        ReleaseTeXHyphenator(lang);
}

// Damaged pattern files load what they can and never crash or hang.
TEST(TTeXHyphenator, RandomBytesLoadSafely)
{
    TTestContext test;
    // Characters with a meaning in TeX are mixed with letters, digits and bytes both valid and
    // invalid in UTF-8, so that random files reach the parser's commands, groups and conversions.
    const QByteArray alphabet("\\{}^%\n\r abcdeA1234567890.-'\xC3\xA4\x80\xFF");
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        // The seed fixes the bytes, so a failing case can be repeated. The remainder is taken by
        // hand because the standard distributions may differ between libraries.
        std::mt19937 rng(seed);
        QByteArray bytes;
        for (int i = 0; i < 400; ++i)
            bytes += alphabet[int(rng() % uint32_t(alphabet.size()))];
        // Even seeds make dictionaries and odd ones TeX files, and every third seed sets a code
        // page, so all four combinations occur within 30.
        const QString name = seed % 2 == 0 ? QStringLiteral("r.dic") : QStringLiteral("r.tex");
        const QString file = WritePatternFile(test.TempFolder(), name, bytes);
        const int32_t lang = int32_t(2000 + seed);
        // The result is ignored, since a random file may be refused; the word is hyphenated either
        // way.
        InitTeXHyphenator(lang, file, seed % 3 == 0 ? 1252 : -1, QString());
        const QString hyphenated = Hyphenated(lang, QStringLiteral("abcdeabcde\u00E4bc"));
        // Where the breaks fall is left open. With the hyphens removed the word must be the one
        // that went in.
        EXPECT_EQ(QString(hyphenated).remove(u'-'), QStringLiteral("abcdeabcde\u00E4bc"));
        ReleaseTeXHyphenator(lang);
    }
}
