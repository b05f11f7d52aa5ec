/*
 * Puts the hyphenation service through its whole path: settings choose a mechanism for a language,
 * a document part supplies the words, and the answers come back as positions in that part. Most
 * tests use a recording plug-in, which marks every second allowed unit and logs what it was given,
 * so both the input to the mechanism and the mapping of its answer can be checked. Settings have
 * to be written before a language is first asked for, because the outcome of that lookup is kept.
 * The later tests cover definitions, their fallback, writing and release, and the loading of
 * plug-ins.
 */
#include "tests/layout/HyphenationSupport.h"

#include "core/files/TQRXIniFile.h"
#include "layout/hyphenation/THyphenation.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// In these Windows language identifiers the low ten bits name the language and the higher bits the
// country. 1031 is 0x407 and 3079 is 0xC07: both have 7 below, so Austrian can fall back on
// German.
constexpr int32_t German = 1031;
constexpr int32_t Austrian = 3079;

QString Section(int32_t lang)
{
    return QStringLiteral("Hyphenation\\%1").arg(lang);
}

// A language hyphenated by the recording plug-in, automatically, with the
// counts given (0: the document's).
void UseRecorder(int32_t lang, int32_t minBefore = 1, int32_t minAfter = 1)
{
    TQRXIniFile& ini = Settings();
    // Type is the number Mechanism() returns: 1 takes the library under "DLL", 2 the pattern file
    // under "TeX-File", 0 means no hyphenation. A dictionary found by language code reports -1.
    ini.WriteInteger(Section(lang), "Type", 1);
    ini.WriteString(Section(lang), "DLL", TRecordingPlugin::Path());
    ini.WriteInteger(Section(lang), "Auto", 1);
    ini.WriteInteger(Section(lang), "MinBefore", minBefore);
    ini.WriteInteger(Section(lang), "MinAfter", minAfter);
}

struct TServiceFixture {
    // The program folder is moved to the temporary folder, so plug-ins beside the real program are
    // not found unless a test points back there.
    TServiceFixture() { test.Context().SetProgramFolder(test.TempFolder()); }
    std::unique_ptr<TDCFile> Part(const QByteArray& content, int32_t lang = German)
    {
        return HyphenationPart(doc, content, lang);
    }
    // The breaks of the whole part, as positions.
    THyphArray Breaks(TDCFile& part)
    {
        THyphArray h;
        Hyphenation().GetHyphenation(part, 1, part.PosLast() - 6, h);
        return h;
    }
    // The context is declared before the document, so it is built first and destroyed last. Tests
    // declare their parts after the fixture, which makes the parts go before both.
    TTestContext test;
    THyphenationDocument doc;
};

// German hyphenated by the recording plug-in.
struct TRecordedFixture : TServiceFixture {
    // The base with its context and then the recorder are complete before this body writes the
    // settings, and the recorder is gone again before the context.
    explicit TRecordedFixture(int32_t minBefore = 1, int32_t minAfter = 1) { UseRecorder(German, minBefore, minAfter); }
    TRecordingPlugin recorder;
};

}  // namespace

TEST(THyphenation, WhatTheMechanismIsGiven)
{
    // The allowed string has one flag for each UTF-16 unit, 0 where no break may stand before it.
    // In "ab", U+1D400, "cd" the fourth unit is the second half of a surrogate pair, hence
    // "111011". Rendering decides whether the modifier letter may start a line.
    struct {
        const char* name;
        QByteArray text;
        uint8_t rendering;
        std::u16string word;
        std::string allowed;
    } cases[] = {
        {"a combining accent, classic drawing", "te\xCC\x81se", 0, u"te\u0301se", "11011"},
        {"a combining accent, shaped drawing", "te\xCC\x81se", 2, u"te\u0301se", "11011"},
        {"a modifier letter, classic drawing", "ab\xCA\xB0" "cd", 0, u"ab\u02B0cd", "11011"},
        {"a modifier letter, shaped drawing", "ab\xCA\xB0" "cd", 2, u"ab\u02B0cd", "11111"},
        {"a Hangul syllable in jamo, shaped drawing", "ab\xE1\x84\x80\xE1\x85\xA1" "cd", 2, u"ab\u1100\u1161cd", "111011"},
        {"a letter beyond the first plane", "ab\xF0\x9D\x90\x80" "cd", 0, u"ab\U0001D400cd", "111011"},
        {"a font span inside the word", "ab{F\\cd\\F}ef", 0, u"abcdef", "111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case starts with an empty log, so Call(0) is this case's own
        // call.
        TRecordedFixture f;
        f.doc.FFormat.Rendering = c.rendering;
        auto part = f.Part(c.text);
        f.Breaks(*part);
        // The assertion stops the test here when nothing was recorded, before Call(0) is read.
        ASSERT_EQ(f.recorder.Calls(), 1);
        EXPECT_EQ(f.recorder.Call(0).LangID, German);
        EXPECT_EQ(f.recorder.Call(0).Text(), c.word);
        EXPECT_EQ(f.recorder.Call(0).AllowedFlags(), c.allowed);
    }
}

TEST(THyphenation, BreakPositions)
{
    // Positions count UTF-8 bytes from 1. In the last case a is at 1, the four-byte letter at 2 to
    // 5, b at 6 and c at 7. The second and fourth allowed units are the long letter and c, which
    // gives 2 and 7. In "a<b>cd" the mark on b, at 3, moves to the bracket at 2.
    struct {
        const char* name;
        QByteArray text;
        THyphArray want;  // the recorder marks every second allowed unit
    } cases[] = {
        {"plain word", "abcdef", {2, 4, 6}},
        {"a bracketed letter breaks before its bracket", "a<b>cd", {2, 6}},
        {"a supplementary letter: before it, not inside", "a\xF0\x9D\x90\x80" "bcd", {2, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordedFixture f;
        auto part = f.Part(c.text);
        EXPECT_EQ(f.Breaks(*part), c.want);
    }
}

TEST(THyphenation, FootnoteMarkEndsTheWordAndAFontSpanDoesNot)
{
    TRecordedFixture f;
    auto part = f.Part("abc{ 1\\n\r\nn\\ }defg h{F\\ij\\F}kl");
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 2));
    // The footnote and the span hold bytes of their own, so the letters are searched for instead
    // of counted. Both are the second letter of their word, where the recorder puts a mark.
    const int32_t e = part->Search(0, "e");
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, e));
    const int32_t i = part->Search(0, "i");
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, i));
    // Each query sends only the word it falls in, so the log follows the order of the three
    // queries.
    ASSERT_EQ(f.recorder.Calls(), 3);
    EXPECT_EQ(f.recorder.Call(0).Text(), u"abc");
    EXPECT_EQ(f.recorder.Call(1).Text(), u"defg");
    EXPECT_EQ(f.recorder.Call(2).Text(), u"hijkl");
}

TEST(THyphenation, OneLetterWordCallsNoMechanism)
{
    TRecordedFixture f;
    auto part = f.Part("a b");
    // A single letter has no inner place for a break, so the answer must come without a call.
    EXPECT_FALSE(Hyphenation().IsHyphenationPos(*part, 1));
    EXPECT_EQ(f.recorder.Calls(), 0);
}

TEST(THyphenation, TwoQueriesInOneWordCallTheMechanismOnce)
{
    TRecordedFixture f;
    auto part = f.Part("xy abcdef");
    // With "xy" and the blank in front, b is at 5, c at 6 and d at 7. The first query gets the
    // breaks of the whole word and the next two are answered from the cached result; "xy" is not
    // asked about and not sent.
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 5));
    EXPECT_FALSE(Hyphenation().IsHyphenationPos(*part, 6));
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 7));
    EXPECT_EQ(f.recorder.Calls(), 1);
}

TEST(THyphenation, ManualMarkKeepsAutomaticHyphenationOut)
{
    TRecordedFixture f;
    auto marked = f.Part("ab^-cdef");
    // The recorder's mark on b still counts for the general query. Only the automatic query
    // refuses it, because the word holds a manual mark.
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*marked, 2));
    EXPECT_FALSE(Hyphenation().IsAutoHyphenationPos(*marked, 2));
    auto plain = f.Part("abcdef");
    EXPECT_TRUE(Hyphenation().IsAutoHyphenationPos(*plain, 2));
}

TEST(THyphenation, DocumentCountsApplyWhereTheDefinitionHasNone)
{
    TRecordedFixture f(0, 0);
    // Zero counts in the definition leave the decision to these values. Position 2 has one letter
    // before it and position 8 leaves one, so both go; position 6 leaves f, g and h, just the
    // three required.
    f.doc.FFormat.Silbentrennung.MinLettersBefore = 2;
    f.doc.FFormat.Silbentrennung.MinLettersAfter = 3;
    auto part = f.Part("abcdefgh");
    // The recorder marks b, d, f and h; b lacks letters before, h after.
    EXPECT_EQ(f.Breaks(*part), (THyphArray{4, 6}));
}

// The cached word once kept its positions when the text changed, so that a
// break could be answered inside a character or a tag.
TEST(THyphenation, ChangedPartDropsTheCachedWord)
{
    TRecordedFixture f;
    auto part = f.Part("abcdef");
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 2));
    // The two new bytes take positions 1 and 2, and a moves to 3. It is now the second letter of
    // the word, so the recorder's first mark falls there.
    part->Insert(0, 2, "\xC3\xA4");  // "ä" before the word
    EXPECT_FALSE(Hyphenation().IsHyphenationPos(*part, 2));  // inside "ä" now
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 3));
    // The second call proves that the word was sent again after the change instead of having its
    // old positions shifted.
    EXPECT_EQ(f.recorder.Calls(), 2);
}

TEST(THyphenation, PartThatGoesLeavesNoCachedWord)
{
    TRecordedFixture f;
    auto first = f.Part("abcdef");
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*first, 2));
    // The next part may be given the same address and has the same text, so a cache that outlived
    // the first part could answer for it. The count of two calls rules that out.
    first.reset();
    auto second = f.Part("abcdef");
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*second, 2));
    EXPECT_EQ(f.recorder.Calls(), 2);
}

TEST(THyphenation, FreedDefinitionIsNeverRead)
{
    TRecordedFixture f;
    auto part = f.Part("abcdef");
    Hyphenation().GetHyphenationDefinition(German).SetHyphenationChar(0x2010);
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 2));
    // The character comes from the definition that answered the last query, so this value depends
    // on the query just before it.
    EXPECT_EQ(Hyphenation().HyphenationChar(), 0x2010u);
    Hyphenation().ReleaseAll();
    // Once the definitions are released, the answer must be the default 45, the ASCII hyphen, and
    // not a value read through a pointer to the freed definition.
    EXPECT_EQ(Hyphenation().HyphenationChar(), 45u);
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 2));
    Hyphenation().GetHyphenationDefinition(German).SetMechanism(0);
    EXPECT_EQ(Hyphenation().HyphenationChar(), 45u);
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 2));
}

TEST(THyphenation, HyphenationCharacterZeroStillBreaks)
{
    TRecordedFixture f;
    Settings().WriteInteger(Section(German), "Char", 0);
    auto part = f.Part("abcdef");
    // A zero character must not be taken for "no break here": the position still counts, and the
    // zero is passed on without being replaced by 45.
    EXPECT_TRUE(Hyphenation().IsAutoHyphenationPos(*part, 2));
    EXPECT_EQ(Hyphenation().HyphenationChar(), 0u);
}

TEST(THyphenationDefinition, SublanguageReadsItsDefaultSublanguage)
{
    TRecordedFixture f;
    auto part = f.Part("abcdef", Austrian);
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 2));
    ASSERT_EQ(f.recorder.Calls(), 1);
    // Only the settings are borrowed from German; the plug-in is still told the language of the
    // text.
    EXPECT_EQ(f.recorder.Call(0).LangID, Austrian);
    EXPECT_EQ(Hyphenation().GetHyphenationDefinition(Austrian).Mechanism(), 1);
}

TEST(THyphenationDefinition, DictionaryFoundByItsLanguageCode)
{
    TServiceFixture f;
    const QString dict = f.test.TempFolder() + "/data/Dict";
    QDir().mkpath(dict);
    f.test.Context().SetDataFolder(f.test.TempFolder() + "/data");
    const QString file = WritePatternFile(dict, "hyph_de.dic", "UTF-8\na1b\n");
    THyphenationDefinition& d = Hyphenation().GetHyphenationDefinition(Austrian);
    EXPECT_EQ(d.Mechanism(), -1);
    // Canonical paths are compared because the folder may be reached by a differently spelled
    // path, for instance through a link.
    EXPECT_EQ(QFileInfo(d.Filename1()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    // A dictionary that was found by search is used without being written to the settings.
    EXPECT_FALSE(Settings().SectionExists(Section(Austrian)));
    auto part = f.Part("aabb", Austrian);
    // In "aabb" the pattern a1b breaks between the second a, at 2, and the first b, at 3.
    EXPECT_TRUE(Hyphenation().IsHyphenationPos(*part, 3));
}

TEST(THyphenationDefinition, NoLanguageIsNeverSearched)
{
    TServiceFixture f;
    // 1024 is 0x400: its language bits are zero, so like 0 it names no language. Neither may enter
    // the list of absent languages or the stored definitions.
    for (int32_t lang : {0, 1024}) {
        THyphenationDefinition& d = Hyphenation().GetHyphenationDefinition(lang);
        EXPECT_EQ(d.Mechanism(), 0);
        EXPECT_EQ(d.LangID, lang);
    }
    EXPECT_TRUE(Hyphenation().AbsentLanguages().empty());
    EXPECT_TRUE(Hyphenation().Definitions().empty());
}

TEST(THyphenationDefinition, AbsentLanguageIsSearchedOnce)
{
    TServiceFixture f;
    constexpr int32_t Lakota = -300;  // no dictionary anywhere
    EXPECT_EQ(Hyphenation().GetHyphenationDefinition(Lakota).Mechanism(), 0);
    EXPECT_EQ(Hyphenation().AbsentLanguages(), (std::vector<int32_t>{Lakota}));
    // The settings come too late here, because the language is already listed as absent and is not
    // looked up again. ReleaseAll clears that memory, and the next request finds the plug-in.
    UseRecorder(Lakota);
    EXPECT_EQ(Hyphenation().GetHyphenationDefinition(Lakota).Mechanism(), 0);
    Hyphenation().ReleaseAll();
    EXPECT_EQ(Hyphenation().GetHyphenationDefinition(Lakota).Mechanism(), 1);
}

TEST(THyphenationDefinition, WrittenSettings)
{
    TServiceFixture f;
    THyphenation& h = Hyphenation();
    h.SetEditing(true);
    const QString file = WritePatternFile(f.test.TempFolder(), "de.tex", "\\patterns{a1b}");
    // Both definitions are given the same values, so Austrian has nothing of its own to store.
    for (int32_t lang : {German, Austrian}) {
        THyphenationDefinition& d = h.GetHyphenationDefinition(lang);
        d.SetFilename1(file);
        d.SetMechanism(2);
    }
    h.GetHyphenationDefinition(Austrian).Write();
    EXPECT_FALSE(Settings().SectionExists(Section(Austrian)));  // equal to German (Germany)

    THyphenationDefinition& german = h.GetHyphenationDefinition(German);
    german.SetHyphenationChar(0x2010);
    german.SetMinBefore(3);
    german.SetAuto(true);
    german.Write();
    TQRXIniFile& ini = Settings();
    // The default -9 is not a value set here, so a key that was not written fails the comparison.
    EXPECT_EQ(ini.ReadInteger(Section(German), "Type", -9), 2);
    EXPECT_EQ(ini.ReadString(Section(German), "TeX-File", ""), file);
    EXPECT_EQ(ini.ReadInteger(Section(German), "Char", -9), 0x2010);
    EXPECT_EQ(ini.ReadInteger(Section(German), "MinBefore", -9), 3);
    EXPECT_EQ(ini.ReadInteger(Section(German), "Auto", -9), 1);
    // Values still at their defaults leave no key behind.
    EXPECT_FALSE(ini.SectionValueExists(Section(German), "MinAfter"));
    EXPECT_FALSE(ini.SectionValueExists(Section(German), "Codepage"));

    // Going back to the default has to remove the key the earlier Write stored, or the old
    // character would return at the next reading.
    german.SetHyphenationChar(45);
    german.Write();
    EXPECT_FALSE(ini.SectionValueExists(Section(German), "Char"));

    german.Release();
    // German now has MinBefore 3 and Auto on, which Austrian does not share, so its section has to
    // be written.
    h.GetHyphenationDefinition(Austrian).Write();  // now differs
    EXPECT_TRUE(ini.SectionExists(Section(Austrian)));
}

TEST(THyphenationDefinition, SixthBoundLanguageReleasesTheLeastRecentlyUsed)
{
    TServiceFixture f;
    std::vector<THyphenationDefinition*> bound;
    for (int32_t lang : {1031, 1033, 1036, 1040, 1034, 1043}) {
        UseRecorder(lang);
        THyphenationDefinition& d = Hyphenation().GetHyphenationDefinition(lang);
        // Works() binds the mechanism. The clock then moves on, so the six uses have different
        // times and 1031 is clearly the oldest when the sixth needs room.
        EXPECT_TRUE(d.Works());
        bound.push_back(&d);
        f.test.Clock().Advance(1000);
    }
    // Releasing unloads the mechanism but keeps the definition object, so the stored pointers can
    // still be read.
    EXPECT_FALSE(bound[0]->Loaded());
    for (size_t k = 1; k < bound.size(); ++k)
        EXPECT_TRUE(bound[k]->Loaded()) << k;
}

TEST(THyphenation, RemapIniMovesTheLegacyLatinSection)
{
    TServiceFixture f;
    Settings().WriteInteger(Section(-256), "Type", 2);
    Settings().WriteString(Section(-256), "TeX-File", "/x/la.tex");
    // The old section has to disappear and its values arrive unchanged under 1142, the Windows
    // identifier for Latin.
    Hyphenation().RemapIni();
    EXPECT_FALSE(Settings().SectionExists(Section(-256)));
    EXPECT_EQ(Settings().ReadInteger(Section(1142), "Type", 0), 2);
    EXPECT_EQ(Settings().ReadString(Section(1142), "TeX-File", ""), "/x/la.tex");
}

TEST(HyphenationPlugins, LibraryWithoutEntryLeavesTheLanguageSilent)
{
    TServiceFixture f;
    Settings().WriteInteger(Section(German), "Type", 1);
    Settings().WriteString(Section(German), "DLL", NO_ENTRY_LIBRARY_PATH);
    Settings().WriteInteger(Section(German), "Auto", 1);
    auto part = f.Part("abcdef");
    // Every letter position of "abcdef" is asked, 1 to 6, so one stray break would show.
    for (int32_t p = 1; p < 7; ++p)
        EXPECT_FALSE(Hyphenation().IsAutoHyphenationPos(*part, p)) << p;
    EXPECT_FALSE(Hyphenation().GetHyphenationDefinition(German).Works());
    // The failed library must not raise a message box either.
    EXPECT_TRUE(f.test.UI().FBoxes.empty());
}

// The plug-ins were built into a folder of their own, where the program
// never looks: it looks beside itself, wherever its build puts it.
TEST(HyphenationPlugins, SettingsWrittenOnWindowsFindTheShippedPlugins)
{
    TServiceFixture f;
    // This replaces the temporary folder the fixture had set, so the search runs where the built
    // plug-ins lie.
    f.test.Context().SetProgramFolder(QFileInfo(QStringLiteral(LECTIORA_PROGRAM_PATH)).absolutePath());
    // A full Windows path is reduced to its name, and the library of that name beside the program
    // is loaded. A relative path with a folder in it is not reduced in this way.
    struct {
        const char* name;
        QString setting;
        bool works;
    } cases[] = {
        {"a Windows path", "C:\\Program Files\\QRX\\GeezHyphenator.dll", true},
        {"a bare name", "TranslitHyphenator.dll", true},
        {"a name without extension", "GeezHyphenator", true},
        {"the other name without extension", "TranslitHyphenator", true},
        {"a relative path", "plugins/GeezHyphenator.so", false},
        {"a missing library", "C:\\QRX\\Missing.dll", false},
    };
    int32_t lang = 1100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes a new language, because a definition once fetched would keep the setting
        // of the case before.
        ++lang;
        Settings().WriteInteger(Section(lang), "Type", 1);
        Settings().WriteString(Section(lang), "DLL", c.setting);
        EXPECT_EQ(Hyphenation().GetHyphenationDefinition(lang).Works(), c.works);
    }
}

TEST(HyphenationPlugins, UnreadablePatternFileBindsNoHyphenation)
{
    TServiceFixture f;
    Settings().WriteInteger(Section(German), "Type", 2);
    Settings().WriteString(Section(German), "TeX-File", f.test.TempFolder() + "/missing.tex");
    Settings().WriteInteger(Section(German), "Auto", 1);
    THyphenationDefinition& d = Hyphenation().GetHyphenationDefinition(German);
    // The order of these checks matters: Auto() first repeats the setting, Works() then tries to
    // bind, and after the failure Auto() reports false although the setting still says 1.
    EXPECT_TRUE(d.Auto());  // not bound yet
    EXPECT_FALSE(d.Works());
    EXPECT_FALSE(d.Auto());
    EXPECT_FALSE(d.Loaded());
}
