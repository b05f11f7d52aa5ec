/*
 * Checks the functions that rewrite font and template references inside marked-up text.
 * FontNameOrID switches fonts between names ("gNArial") and numbers of a format's font table
 * ("g1"), QRXStrUpdateFontIDs moves font numbers from one table to another, and
 * ChangeFontFormatIDs and QRXStrImportFontTemplateIDs do the same for font template numbers
 * ("P7"), defining templates the receiver lacks. Fixed cases pin down the exact text. Random texts
 * are compared by meaning, that is by the formats they describe once fonts are spelled out by
 * name.
 */
#include "tests/document/format/TTableDateiFormat.h"

#include "core/format/TAbsatz.h"
#include "core/format/TFontList.h"
#include "document/format/templates/FontReferences.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int32_t GlossId = 7;  // font template "Gloss" of the formats below
constexpr int32_t BodyId = 3;   // paragraph template "Body"

TSchrift FontOf(const QString& name, int32_t size)
{
    TSchrift s;
    // NID is the font's number in the global FontList, which is independent of the numbers in a
    // format's own table.
    s.NID = int16_t(FontList().GetID(name));
    s.Size = size;
    return s;
}

// A format with one font and one paragraph template and a few fonts.
struct TFormatFixture {
    TFormatFixture()
    {
        // The order decides the numbers: Arial gets 1 and Times New Roman 2. Gentium Plus is used
        // by Body but left out of the table, so a test can watch it being added as 3.
        format.FontToID("Arial");
        format.FontToID("Times New Roman");
        format.FontVorl.push_back({FontOf("Arial", 120), "Gloss", GlossId, 0});
        TAbsatz body;
        body.Undefine();
        body.A[0].Schrift = FontOf("Gentium Plus", 110);
        format.ParaVorl.push_back({body, "Body", BodyId, 0});
    }

    TTestContext test;
    TTableDateiFormat format;
};

QByteArray FontSpan(const QByteArray& parameters)
{
    // For "g1" this gives {Fg1\text\F}: the parameters end at the first backslash.
    return "{F" + parameters + "\\text\\F}";
}

QByteArray ParagraphFormat(TAbsatz a, TDateiFormatBasic* f, int32_t tempId)
{
    // Without a format the fonts are written by name, with one by the numbers of its table.
    return "{P\\" + a.ToAnsiString(f, nullptr, tempId, true) + "\\P}\r\n";
}

TSchrift RandomFont(std::mt19937& rng)
{
    static const char* names[] = {"Arial", "Times New Roman", "Gentium Plus", "Noto Sans", "Liberation Mono"};
    TSchrift s;
    // Font, size and bold are each left out at times, so that spans with few or no parameters
    // occur too.
    if (rng() % 4)
        s.NID = int16_t(FontList().GetID(names[rng() % 5]));
    if (rng() % 2)
        s.Size = int32_t(80 + rng() % 100);
    if (rng() % 3 == 0)
        s.SetFontStyle(TSchrift::fsBold, true);
    return s;
}

// Marked-up text with font spans and paragraph formats, each naming its
// fonts by name or by number, some with templates.
QByteArray RandomText(std::mt19937& rng, TDateiFormatBasic& format)
{
    QByteArray text;
    // Counting down to 0 inclusive gives between 1 and 12 items.
    for (int32_t i = int32_t(rng() % 12); i >= 0; --i) {
        // Choosing anew for each item mixes names and numbers within one text.
        TDateiFormatBasic* table = rng() % 2 ? &format : nullptr;
        switch (rng() % 3) {
        case 0: text += "word^_"; break;
        case 1:
            text += FontSpan(RandomFont(rng).ToAnsiString(table, nullptr, rng() % 3 ? 0 : GlossId));
            break;
        default: {
            TAbsatz a;
            a.Undefine();
            a.A[0].Schrift = RandomFont(rng);
            if (rng() % 2)
                a.A[1].Schrift = RandomFont(rng);
            text += ParagraphFormat(a, table, rng() % 3 ? 0 : BodyId);
            break;
        }
        }
    }
    return text;
}

// The formats of every span and paragraph format, fonts by name.
QByteArray Meaning(const QByteArray& text, TDateiFormatBasic& format)
{
    QByteArray meaning;
    for (qsizetype at = text.indexOf('{'); at >= 0; at = text.indexOf('{', at + 1)) {
        const bool isFont = text[at + 1] == 'F';
        // A span's parameters follow "{F" directly, whereas a paragraph format has a backslash
        // after "{P" that must be skipped as well.
        const qsizetype start = at + (isFont ? 2 : 3);
        const QByteArray parameters = text.mid(start, text.indexOf('\\', start) - start);
        if (isFont) {
            TSchrift s;
            s.FromString(parameters, &format, nullptr, false);
            // Reading resolves numbers through the table and writing without one spells out the
            // name, so "g1" and "gNArial" yield the same line.
            meaning += "F " + s.ToAnsiString(nullptr, nullptr, 0) + '\n';
        } else {
            TAbsatz a;
            a.Undefine();
            a.FromString(parameters, true, &format, nullptr);
            meaning += "P " + a.ToAnsiString(nullptr, nullptr, 0, true) + '\n';
        }
        // Continues behind the area just read. This relies on each area being closed by a brace,
        // as those made by FontSpan and ParagraphFormat are.
        at = text.indexOf('}', at);
    }
    return meaning;
}

}  // namespace

TEST(FontReferences, NamesAndNumbersConvertBothWays)
{
    TFormatFixture fixture;
    TTableDateiFormat& format = fixture.format;
    // The cases share one format, so a font added by one of them stays for the next. In the
    // template case Gloss already means Arial at 120, so both values are dropped and only the
    // differing s140 remains.
    struct { const char* name; QByteArray text; bool makeIDs; QByteArray want; } cases[] = {
        {"name to number", FontSpan("gNTimes\x02New\x02Roman|s120"), true, FontSpan("g2|s120")},
        {"number to name", FontSpan("g1|s120"), false, FontSpan("gNArial|s120")},
        {"new name joins the table", FontSpan("gNGentium\x02Plus"), true, FontSpan("g3")},
        {"older name entry", "a" + FontSpan("FArial") + "b", true, "a" + FontSpan("g1") + "b"},
        {"template's own values dropped", FontSpan("P7|gNArial|s120|s140"), true, FontSpan("P7|s140")},
        {"no parameters", FontSpan(""), true, FontSpan("")},
        {"opening cut off", "x{Fg1|s12", false, "x{Fg1|s12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text = c.text;
        // The result tells whether the text was altered, which must be false where wanted and
        // given text are the same.
        EXPECT_EQ(FontNameOrID(format, text, c.makeIDs), c.want != c.text);
        EXPECT_EQ(text, c.want);
    }
    // Only Gentium Plus has been added, and spaces in names are stored as the character 2.
    EXPECT_EQ(format.Table.Fonts, QString("|1|Arial|2|Times\x02New\x02Roman|3|Gentium\x02Plus|"));

    TAbsatz a;
    a.Undefine();
    a.A[0].Schrift = FontOf("Arial", 100);
    EXPECT_EQ(FontNameOrID(format, ParagraphFormat(a, nullptr, 0), true), ParagraphFormat(a, &format, 0));
    EXPECT_EQ(FontNameOrID(format, ParagraphFormat(a, &format, 0), false), ParagraphFormat(a, nullptr, 0));
}

// Font names are written raw into the parameters: a name with "}" or "\"
// used to end the area early and spill the rest of the name into the text.
// Such areas keep the numbers they have.
TEST(FontReferences, AreasThatWouldBreakAreLeftAlone)
{
    TFormatFixture fixture;
    TTableDateiFormat& format = fixture.format;
    FontList().GetID("Odd}Font");
    FontList().GetID("Odd\\Font");
    const int32_t brace = format.FontToID("Odd}Font");
    const int32_t backslash = format.FontToID("Odd\\Font");
    for (const int32_t id : {brace, backslash}) {
        SCOPED_TRACE(id);
        const QByteArray odd = FontSpan("g" + QByteArray::number(id));
        QByteArray text = odd + FontSpan("g1");
        // One area that can be converted is enough for the result to be true, even though the odd
        // one next to it keeps its number.
        EXPECT_TRUE(FontNameOrID(format, text, false));
        EXPECT_EQ(text, odd + FontSpan("gNArial"));
        QByteArray alone = odd;
        EXPECT_FALSE(FontNameOrID(format, alone, false));
    }
}

TEST(FontReferences, RandomTextsKeepTheirMeaningBothWays)
{
    TFormatFixture fixture;
    TTableDateiFormat& format = fixture.format;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const QByteArray text = RandomText(rng, format);
        // A const text selects the form that returns the converted text; a modifiable one is
        // rewritten in place and yields a bool.
        const QByteArray names = FontNameOrID(format, text, false);
        const QByteArray numbers = FontNameOrID(format, names, true);
        // The source mixes names and numbers and may repeat values of a template, so the converted
        // text can differ from it in wording and only the meaning is compared.
        EXPECT_EQ(Meaning(names, format), Meaning(text, format));
        EXPECT_EQ(Meaning(numbers, format), Meaning(text, format));
        EXPECT_FALSE(numbers.contains("gN"));
        // From here on the wording is settled: going back and forth reproduces both forms exactly,
        // and converting names to names changes nothing.
        EXPECT_EQ(FontNameOrID(format, numbers, false), names);
        EXPECT_EQ(FontNameOrID(format, names, true), numbers);
        QByteArray again = names;
        EXPECT_FALSE(FontNameOrID(format, again, false));
    }
}

TEST(FontReferences, FontNumbersMoveBetweenTables)
{
    TFormatFixture fixture;
    TTableDateiFormat other;
    other.FontToID("Times New Roman");
    other.FontToID("Arial");
    // Arial and Times New Roman have the numbers 1 and 2 here and 2 and 1 in the other table. Both
    // swap, so a number already translated must not be translated again.
    const QByteArray text = "a" + FontSpan("g1|s120") + FontSpan("g2");
    EXPECT_EQ(QRXStrUpdateFontIDs(fixture.format, text, other), "a" + FontSpan("g2|s120") + FontSpan("g1"));
}

namespace {

// The receiving format with "Gloss" under another ID and "Note" missing;
// the source format names both.
struct TTemplateFixture {
    TTemplateFixture()
    {
        // Gloss has ID 2 here and 7 in the source, Same has 5 in both, and Note, ID 9, exists only
        // in the source.
        format.FontVorl.push_back({FontOf("Arial", 120), "Gloss", 2, 0});
        source.FontVorl.push_back({FontOf("Arial", 120), "Gloss", GlossId, 0});
        source.FontVorl.push_back({FontOf("Arial", 90), "Note", 9, GlossId});
        source.FontVorl.push_back({FontOf("Arial", 90), "Same", 5, 0});
        format.FontVorl.push_back({FontOf("Arial", 90), "Same", 5, 0});
    }

    // Defines like the format does: the next free ID from the one asked for.
    TNewFontTemplate Define()
    {
        // The function captures the fixture by pointer and must not be used after it is gone.
        return [this](const QString& name, int32_t id, int32_t basedOn, const TSchrift& s) {
            // Starts as taken so that the search runs at least once. The break comes before the
            // increment, so id is free on leaving: asked for 2 with 2 and 5 in use, it settles on
            // 3.
            for (bool taken = true; taken; ++id) {
                taken = false;
                for (const TFontVorl& v : format.FontVorl)
                    taken = taken || v.ID == id;
                if (!taken)
                    break;
            }
            // The requested parent is only recorded for the test to check; the template itself is
            // stored without one.
            defined.push_back({name, basedOn});
            format.FontVorl.push_back({s, name, id, 0});
            return id;
        };
    }

    TTestContext test;
    TTableDateiFormat format;
    TTableDateiFormat source;
    std::vector<std::pair<QString, int32_t>> defined;
};

}  // namespace

TEST(FontReferences, TemplateNumbersMoveBetweenFormats)
{
    // A number is translated through the template's name: P7 is Gloss in the source, and Gloss is
    // P2 here. P9 is Note, which has to be defined first and receives the free number 1. P8 has no
    // name in the source and stays.
    struct { const char* name; QByteArray text; QByteArray want; } cases[] = {
        {"at the start", "{FP7|s120\\x\\F}", "{FP2|s120\\x\\F}"},
        {"after another item", "{Fs120|P7\\x\\F}", "{Fs120|P2\\x\\F}"},
        {"already the local number", "{FP5\\x\\F}", "{FP5\\x\\F}"},
        {"defined here first", "{Fb+|P9|s1\\x\\F}", "{Fb+|P1|s1\\x\\F}"},
        {"no template", "{Fs120\\x\\F}", "{Fs120\\x\\F}"},
        {"no number", "{FP|s120\\x\\F}", "{FP|s120\\x\\F}"},
        {"a template the source lacks", "{FP8\\x\\F}", "{FP8\\x\\F}"},
        // The search for "|P" used to run on into the next area.
        {"template of a later area", "{Fs1\\x|P7\\F}{Fs2|P7\\y\\F}", "{Fs1\\x|P7\\F}{Fs2|P7\\y\\F}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Defining a template alters the receiving format, so each case needs a fixture of its
        // own.
        TTemplateFixture fixture;
        QByteArray text = c.text;
        EXPECT_EQ(ChangeFontFormatIDs(fixture.format, fixture.source, text, 2, fixture.Define()), c.want != c.text);
        EXPECT_EQ(text, c.want);
    }

    TTemplateFixture fixture;
    const QByteArray text = "{FP9\\a\\F}b{FP7|s1\\c\\F}{FP9\\d\\F}";
    // Note occurs twice but is defined once: the second P9 finds the template made for the first
    // and gets the same number 1.
    EXPECT_EQ(QRXStrImportFontTemplateIDs(fixture.format, text, fixture.source, fixture.Define()),
              "{FP1\\a\\F}b{FP2|s1\\c\\F}{FP1\\d\\F}");
    ASSERT_EQ(fixture.defined.size(), 1u);
    EXPECT_EQ(fixture.defined[0].first, "Note");
    EXPECT_EQ(fixture.defined[0].second, GlossId);  // the source's parent, as the source numbers it
}

TEST(FontReferences, RefusedTemplateAbandonsTheTranslation)
{
    TTemplateFixture fixture;
    // Returning 0 in place of an ID is how the receiving format declines to define a template.
    const TNewFontTemplate refuse = [](const QString&, int32_t, int32_t, const TSchrift&) { return 0; };
    QByteArray text = "{FP9\\x\\F}";
    EXPECT_THROW(ChangeFontFormatIDs(fixture.format, fixture.source, text, 2, refuse), EFontTemplateRefused);
    // The exception must leave the caller's text untouched, with no half-finished translation in
    // it.
    EXPECT_EQ(text, "{FP9\\x\\F}");
}
