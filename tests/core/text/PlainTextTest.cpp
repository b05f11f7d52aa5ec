/*
 * Checks how marked-up text is reduced to plain text under combinations of flags, mostly by
 * tables. An area opens with a brace, a kind character and parameters up to a backslash, and
 * closes with a backslash, the same character and a brace; the kind and the flags decide whether
 * its text stays. Random texts from the same characters look for growth and bad reads. The last
 * test takes the steps recorded by MarkupToPlainSteps, pairs of offsets into the raw and the plain
 * text, and checks that a piece between two steps can be reduced by itself.
 */
#include "core/text/PlainText.h"
#include "core/tables/DefinitionTables.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

TEST(PlainText, AreasByFlags)
{
    // In the first row "{Fv+\" opens the area, "word" is its text and "\F}" closes it, which
    // leaves "xwordy". With mpMarginIfOnly the margin text stays beside P and S areas, but a Q
    // area counts as company although it yields no text itself.
    struct {
        const char* name;
        QByteArray in;
        int32_t flags;
        QByteArray want;
    } cases[] = {
        {"format span loses its brackets", "x{Fv+\\word\\F}y", 0, "xwordy"},
        {"format span kept whole", "x{Fv+\\word\\F}y", mpKeepFormats, "x{Fv+\\word\\F}y"},
        {"margin area goes whole", "a{Ix\\note\\I}b", 0, "ab"},
        {"margin text kept", "a{Ix\\note\\I}b", mpMarginText, "anoteb"},
        {"outer margin likewise", "a{O\\note\\O}b", mpMarginText, "anoteb"},
        {"margin alone, kept when it is all", "{Ix\\note\\I}", mpMarginIfOnly, "note"},
        {"margin alone with P and S", "{Ix\\note\\I}{P\\b1\\P}{S\\\\S}", mpMarginIfOnly, "note"},
        {"margin beside text goes", "a{Ix\\note\\I}", mpMarginIfOnly, "a"},
        {"margin beside a command goes", "{Q\\t:x\\Q}{Ix\\note\\I}", mpMarginIfOnly, ""},
        {"command goes whole", "a{Q\\t:x\\Q}b", 0, "ab"},
        {"object, header ref, paragraph, section", "a{L1\\x\\L}{N5\\ \\N}b{P\\f\\P}{S\\\\S}", 0, "ab"},
        {"chapter goes whole", "a{CR1\\II\\C}b", 0, "ab"},
        {"chapter text kept", "a{CR1\\II\\C}b", mpChapterText, "aIIb"},
        {"entry keeps its lemma", "a{W\xC2\x80" "1-2\\lemma\\W}b", 0, "alemmab"},
        {"entry goes whole", "a{W\xC2\x80" "1-2\\lemma\\W}b", mpDropEntries, "ab"},
        {"siglum keeps its text", "{V3\\A\\V}", 0, "A"},
        {"siglum goes whole", "x{V3\\A\\V}", mpDropSigla, "x"},
        {"footnote mark goes whole", "a{ 1\\*\\ }b", 0, "ab"},
        {"footnote mark kept", "a{ 1\\*\\ }b", mpFootnoteMarks, "a*b"},
        {"field keeps its text", "{E1\\val\\E}{T2\\7\\T}{R\xC2\x80" "3\\see\\R}", 0, "val7see"},
        {"unclosed command ends the text", "ab{Q\\t:x", 0, "ab"},
        {"opening without separator ends the text", "ab{F", 0, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkupToPlain(c.in, c.flags), c.want);
    }
}

// A range that starts inside an area: its closing comes first. For kinds
// that go whole, the text before the closing was part of the area.
TEST(PlainText, TextStartingInsideAnArea)
{
    // A Q area goes whole, so its closing also drops the "t:x" in front of it.
    EXPECT_EQ(MarkupToPlain("t:x\\Q}rest", 0), QByteArray("rest"));
    EXPECT_EQ(MarkupToPlain("note\\I}rest{Ix\\n2\\I}", 0), QByteArray("rest"));
    EXPECT_EQ(MarkupToPlain("note\\I}rest", mpMarginText), QByteArray("noterest"));
    EXPECT_EQ(MarkupToPlain("bold\\F}rest", 0), QByteArray("boldrest"));
    EXPECT_EQ(MarkupToPlain("lemma\\W}rest", mpDropEntries), QByteArray("rest"));
}

TEST(PlainText, LineCodesSeparatorsAndCaretCodes)
{
    const QString minus = DefaultInterpunktMinus.toString();
    // For the separator, mpKeepSeparator and mpKeepCodesAndSeparator outrank mpSeparatorAsSpace,
    // which in turn outranks mpKeepCodes. The exclude list outranks mpKeepPunctCodes: "^-" goes
    // when listed, though the flag alone would keep it.
    struct {
        const char* name;
        QByteArray in;
        int32_t flags;
        QString exclude;
        QByteArray want;
    } cases[] = {
        {"CR LF is one space", "a\r\nb", 0, {}, "a b"},
        {"TAB and lone CR are spaces", "a\tb\rc", 0, {}, "a b c"},
        {"CR LF kept with codes", "a\r\n\tb", mpKeepCodes, {}, "a\r\n\tb"},
        {"separator removed", "a\x1D" "b", 0, {}, "ab"},
        {"separator as space", "a\x1D" "b", mpSeparatorAsSpace, {}, "a b"},
        {"separator kept with codes", "a\x1D" "b", mpKeepCodes, {}, "a\x1D" "b"},
        {"separator as space wins over codes", "a\x1D" "b", mpKeepCodes | mpSeparatorAsSpace, {}, "a b"},
        {"codes and separator", "a\x1D" "b", mpKeepCodesAndSeparator | mpSeparatorAsSpace, {}, "a\x1D" "b"},
        {"separator flag", "a\x1D" "b", mpKeepSeparator | mpSeparatorAsSpace, {}, "a\x1D" "b"},
        {"special space stays", "a^_b", 0, {}, "a^_b"},
        {"soft hyphen goes", "a^-b", 0, {}, "ab"},
        {"escaped brace goes", "a^[b", 0, {}, "ab"},
        {"soft hyphen with punctuation codes", "a^-b", mpKeepPunctCodes, {}, "a^-b"},
        {"unless excluded", "a^-b", mpKeepPunctCodes, u"^-"_qs, "ab"},
        {"line-break code with punctuation codes", "a^!b", mpKeepPunctCodes, {}, "a^!b"},
        {"all codes with codes flag", "a^[b^#", mpKeepCodes, {}, "a^[b^#"},
        {"caret at the end ends the text", "ab^", mpKeepCodes, {}, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkupToPlain(c.in, c.flags, c.exclude), c.want);
    }
    // With no flags set "^-" would go, as in the table above; the fourth argument lists codes to
    // keep.
    EXPECT_EQ(MarkupToPlain("a^-b", 0, {}, minus), QByteArray("a^-b")) << "the include list keeps it";
}

TEST(PlainText, WideAndNonWordCharacters)
{
    const QByteArray greek = "a\xCE\xB1" "b";
    EXPECT_EQ(MarkupToPlain(greek, mpWideAsQuestion), QByteArray("a?b"));
    EXPECT_EQ(MarkupToPlain(greek, mpDropWide), QByteArray("ab"));
    // With both flags set the question mark wins.
    EXPECT_EQ(MarkupToPlain(greek, mpDropWide | mpWideAsQuestion), QByteArray("a?b"));
    EXPECT_EQ(MarkupToPlain("\xC3\xA9", mpDropWide), QByteArray("\xC3\xA9")) << "U+00E9 is not above U+00FF";
    EXPECT_EQ(MarkupToPlain("a, b. \xE2\x80\x94" "c", mpWordCharsOnly), QByteArray("a b c"));
    EXPECT_EQ(MarkupToPlain("a|b", mpWordCharsOnly, DefaultInterpunktPlus.toString()), QByteArray("ab"));
}

// An apostrophe between two word characters belongs to its word; at a
// word's edges, beside a blank, a mark or markup it is a quotation mark.
TEST(PlainText, ApostrophesInsideWords)
{
    // Format brackets are looked through, so between the two F spans the neighbours are a and b
    // and the apostrophe stays. A V area is not: the apostrophe before it goes even though a
    // letter follows in the plain text.
    struct {
        const char* name;
        const char* text;
        const char* want;
    } cases[] = {
        {"inside an English word", "One woman\u2019s life", "One woman\u2019s life"},
        {"inside a French word", "aujourd\u2019hui", "aujourd\u2019hui"},
        {"before a Greek word's end", "\u03BA\u03B1\u03C4\u2019 \u03B1\u1F50\u03C4\u03CC\u03BD",
         "\u03BA\u03B1\u03C4 \u03B1\u1F50\u03C4\u03CC\u03BD"},
        {"the modifier letter is a letter", "\u03BA\u03B1\u03C4\u02BC", "\u03BA\u03B1\u03C4\u02BC"},
        {"quoted word", "\u2018word\u2019 and \u2019tis", "word and tis"},
        {"before a mark", "dogs\u2019, cats", "dogs cats"},
        {"after a caret code", "a^-\u2019b", "a^-b"},
        {"beside format spans", "{Fb+\\a\\F}\u2019{Fi+\\b\\F}", "a\u2019b"},
        {"before other markup", "a\u2019{Vx\\b\\V}", "ab"},
        {"at the text's ends", "\u2019a\u2019", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mpWordCharsOnly is what removes the apostrophes, and mpWordApostrophes spares those
        // inside words. mpKeepPunctCodes keeps "^-" in the result, where it parts the apostrophe
        // from the letter before it.
        EXPECT_EQ(QString::fromUtf8(MarkupToPlain(c.text, mpWordCharsOnly | mpKeepPunctCodes | mpWordApostrophes)),
                  QString::fromUtf8(c.want));
    }
    // Without the flag, or where the document counts it as punctuation, it goes.
    const QByteArray woman = "woman\xE2\x80\x99s";
    EXPECT_EQ(MarkupToPlain(woman, mpWordCharsOnly), QByteArray("womans"));
    EXPECT_EQ(MarkupToPlain(woman, mpWordCharsOnly | mpWordApostrophes, QStringLiteral("\u2019")), QByteArray("womans"));
    EXPECT_EQ(MarkupToPlain(woman, mpWordApostrophes), woman);
}

TEST(PlainText, TruncatedAndMalformedInput)
{
    EXPECT_EQ(MarkupToPlain("ab\xE2\x80", 0), QByteArray("ab")) << "a sequence cut by the end";
    EXPECT_EQ(MarkupToPlain("ab\xE2", 0), QByteArray("ab")) << "a trailing lead byte";
    EXPECT_EQ(MarkupToPlain("{", 0), QByteArray());
    EXPECT_EQ(MarkupToPlain("\\", 0), QByteArray());
    EXPECT_EQ(MarkupToPlain("\\Q", 0), QByteArray());
    EXPECT_EQ(MarkupToPlain("", mpMarginIfOnly), QByteArray());
}

// Random bytes from the grammar's alphabet under random flags: never a read
// past the end (the sanitizers watch), and the text only ever shrinks, except
// that "?" may stand for a longer character.
namespace {

// Up to 40 random bytes from the grammar's alphabet.
QByteArray RandomMarkup(std::mt19937& rng)
{
    // The literal is split after \x1D because the hex escape would take in the "ab" that follows.
    // The bytes of the multi-byte characters are drawn singly, so broken sequences arise as well
    // as whole ones.
    static constexpr char Alphabet[] = "{}\\^FIQWVCOPSL \r\n\t\x1D" "ab\"-_.\xCE\xB1\xE2\x80\x94\xF0\x9F\x98\x80";
    QByteArray text;
    const int32_t length = int32_t(rng() % 40);
    for (int32_t k = 0; k < length; ++k)
        text.append(Alphabet[rng() % (sizeof Alphabet - 1)]);
    return text;
}

}  // namespace

TEST(PlainText, RandomMarkupNeverGrows)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // The standard fixes what mt19937 yields for a seed, so the seed in the trace is enough to
        // repeat a failure.
        std::mt19937 rng(seed);
        const QByteArray text = RandomMarkup(rng);
        const int32_t flags = int32_t(rng() % 0x8000);
        const QByteArray plain = MarkupToPlain(text, flags, u"|"_qs, DefaultInterpunktMinus.toString());
        // Sizes are in bytes, so a "?" for a two-byte character still makes the text shorter.
        EXPECT_LE(plain.size(), text.size());
    }
}

namespace {

// Every piece of text from one place between steps to another reduces,
// alone, to what the whole text's walk wrote between them.
void ExpectPiecesReduceAlone(const QByteArray& text, int32_t flags, const QString& exclude, const QString& include)
{
    // MarkupToPlainSteps reduces its argument in place, so it gets a copy and text stays raw for
    // the offsets that follow.
    QByteArray plain = text;
    std::vector<TPlainStep> steps;
    const bool placed = MarkupToPlainSteps(plain, flags, exclude, include, steps);
    ASSERT_EQ(plain, MarkupToPlain(text, flags, exclude, include));
    // A false result means that no places can be given; the list must then be empty, not half
    // filled.
    if (!placed) {
        EXPECT_TRUE(steps.empty());
        return;
    }
    // j starts at i so that the empty piece between a step and itself is tried too; it must reduce
    // to nothing.
    for (size_t i = 0; i < steps.size(); ++i)
        for (size_t j = i; j < steps.size(); ++j) {
            const TPlainStep a = steps[i], b = steps[j];
            // Alone, a piece that ends in a lead byte counts as a sequence cut by the end and
            // loses that byte. The whole text goes on behind it, so the two results need not agree
            // and the pair is left out.
            if (b.Raw > 0 && uint8_t(text[b.Raw - 1]) >= 0xC0)
                continue;
            // For "a{Q\t:x\Q}b", steps at raw 1 and raw 10 with plain 1 for both would enclose the
            // nine bytes of the area and no plain text, so the area alone must reduce to nothing.
            ASSERT_EQ(MarkupToPlain(text.mid(a.Raw, b.Raw - a.Raw), flags, exclude, include),
                      plain.mid(a.Plain, b.Plain - a.Plain))
                << "from " << a.Raw << " to " << b.Raw;
        }
}

}  // namespace

TEST(PlainText, PiecesBetweenStepsReduceAlone)
{
    const int32_t comparison = mpMarginText | mpWordCharsOnly | mpKeepSeparator;
    // placed is false where later input can change what came before: a closing without its opening
    // drops the text in front of it, and under mpMarginIfOnly the fate of the margin text hangs on
    // the rest. Plain offsets noted earlier would then be wrong.
    struct {
        const char* name;
        QByteArray text;
        int32_t flags;
        bool placed;
    } cases[] = {
        {"words and blanks", "alpha beta\r\ngamma\tdelta", comparison, true},
        {"formats inside and around words", "al{Fv+\\ph\\F}a {F+b\\beta\\F} gamma", comparison, true},
        {"areas that go whole", "a{Q\\t:x\\Q}b{ 1\\*\\ }c{CR1\\II\\C}d{L1\\x\\L}", comparison, true},
        {"margin text kept and dropped", "a{Ix\\note\\I}b{O\\n2\\O}c", 0, true},
        {"caret codes and joiners", "al^-pha fore\x1Dword a^_b ^[", comparison, true},
        {"Greek, Ethiopic, Chinese", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xE1\x88\xB0\xE1\x88\x8B\xE1\x88\x9D\xE1\x8D\xA1"
                                     "\xE5\xA4\xA9\xE4\xB8\x8B",
         comparison, true},
        {"nested areas", "a{Fv+\\b{Ix\\c{Fv-\\d\\F}\\I}e\\F}f", comparison, true},
        {"unclosed command ends the walk", "ab cd{Q\\t:x ef", comparison, true},
        {"a closing takes what came before", "t:x\\Q}rest", comparison, false},
        {"margin kept only when it is all", "{Ix\\note\\I}", mpMarginIfOnly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray plain = c.text;
        std::vector<TPlainStep> steps;
        EXPECT_EQ(MarkupToPlainSteps(plain, c.flags, {}, {}, steps), c.placed);
        ExpectPiecesReduceAlone(c.text, c.flags, {}, {});
    }
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const QByteArray text = RandomMarkup(rng);
        ExpectPiecesReduceAlone(text, int32_t(rng() % 0x8000), u"|"_qs, DefaultInterpunktMinus.toString());
    }
}
