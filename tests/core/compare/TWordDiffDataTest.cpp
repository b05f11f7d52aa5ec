/*
 * Checks how words are prepared and compared when a main text is collated with a witness.
 * TFakeWordSource supplies words to TTextData, which caches them, gives their several forms and
 * keeps a window that Add and Offset move. TWordDiffData joins two such texts and decides in Equal
 * whether two words match, with indices relative to the windows, so the windows have to be opened
 * before words are compared. LoadWordNormalisation reads rules that rewrite words beforehand; its
 * tests cover encodings, bad rules and unreadable paths.
 */
#include "core/compare/TWordDiffData.h"

#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

// A main-text part as a list of words, each taking ten text positions; counts
// how often each word is read.
class TFakeWordSource : public TWordSource {
public:
    explicit TFakeWordSource(QStringList words) : FWords(std::move(words)) {}

    QString EntryText(int32_t word) override
    {
        // Counts every request, also one outside the list, so the cache tests can tell a fresh
        // read from a cached word.
        ++FReads[word];
        return word >= 0 && word < FWords.size() ? FWords[word] : QString();
    }
    // Ten positions belong to one word, so position 47 lies in word 4.
    int32_t WordNumberAt(int32_t pos) override { return pos / 10; }
    int32_t TextEnd() override { return int32_t(FWords.size()) * 10; }
    bool Selection(int32_t& caret, int32_t& mark) override
    {
        // Without a call to ShowInWindow the source reports no selection, as for a text that is
        // not open in a window.
        if (!FWindow)
            return false;
        caret = FCaret;
        mark = FMark;
        return true;
    }

    void ShowInWindow(int32_t caret, int32_t mark)
    {
        FWindow = true;
        FCaret = caret;
        FMark = mark;
    }
    int32_t Reads(int32_t word) const
    {
        // Looks the word up instead of indexing the map, which would add an entry and is not
        // possible in a const method.
        const auto found = FReads.find(word);
        return found == FReads.end() ? 0 : found->second;
    }

private:
    QStringList FWords;
    std::map<int32_t, int32_t> FReads;
    bool FWindow = false;
    int32_t FCaret = 0;
    // A mark of -1 stands for a caret without a selection.
    int32_t FMark = -1;
};

QStringList Words(const QString& text)
{
    return text.split(u' ');
}

// Both texts whole, their windows opened over all words.
struct TCollation {
    TCollation(const QString& main, const QString& witness,
               std::unique_ptr<TWordNormalisation> normalisation = nullptr)
        : Main(Words(main)), Witness(Words(witness)), Data(Main, Witness, std::move(normalisation), false)
    {
        // The windows start out empty. Adding the full count opens them over the whole text, so
        // indices passed to Equal are then plain word numbers.
        Data.T1().Add(Data.T1().Count());
        Data.T2().Add(Data.T2().Count());
    }
    // The two sources must be declared before Data, because members are built in this order and
    // Data is constructed from them.
    TFakeWordSource Main;
    TFakeWordSource Witness;
    TWordDiffData Data;
};

// The name is fixed, so a folder holds one rules file at a time; it has to be loaded before the
// next one is written.
QString WriteRules(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("rules.txt"));
    WriteAll(path, bytes);
    return path;
}

}  // namespace

TEST(TWordDiffData, EqualTolerancesAndRefusals)
{
    // i1 and i2 count from 0 in the main text and the witness. The words ^- and ^! have no text
    // left and take over the result of the pair before them, or match if there is none. A similar
    // word is refused if a neighbour fits better: uerbi is two edits from uerbum, but verbum only
    // one. Joined and split words are refused as well, since deed is just a part of indeed.
    struct { const char* name; QString main, witness; int32_t i1, i2; bool want; } cases[] = {
        {"identical", "in principio", "in principio", 1, 1, true},
        {"two empty words compare like the pair before", "alpha ^- gamma", "alpha ^! delta", 1, 1, true},
        {"two empty words after a mismatch", "alpha ^-", "beta ^!", 1, 1, false},
        {"empty words at the start", "^- x", "^! y", 0, 0, true},
        {"index before the window", "a", "b", -1, 0, true},
        {"index past the end", "a", "a", 1, 0, false},
        {"case only", "the Word is", "the word is", 1, 1, true},
        {"case only with the exact form nearby in the main text", "word x Word y", "a b word c", 2, 2, false},
        {"case only with the exact form nearby in the witness", "a b word c", "Word x word y", 2, 0, false},
        {"one letter, different", "a", "o", 0, 0, false},
        {"one letter, case only", "A", "a", 0, 0, true},
        {"small spelling difference", "in principio erat verbum", "in principio erat uerbum", 3, 3, true},
        {"not similar", "lux", "tenebrae", 0, 0, false},
        {"joined word refused", "in deed he", "indeed he", 1, 0, false},
        {"split word refused", "indeed he", "in deed he", 0, 1, false},
        {"a neighbour matches better", "verbum uerbi", "uerbum", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCollation collation(c.main, c.witness);
        EXPECT_EQ(collation.Data.Equal(c.i1, c.i2), c.want);
    }
}

// Lower-case forms three letters long and two letters apart are not similar;
// the repeated test measures the forms without diacritics, which are equal.
// (Measured on the lower-case forms again, the repetition could never
// succeed.)
TEST(TWordDiffData, DiacriticsAreToleratedOnRepetition)
{
    TCollation collation(QString::fromUtf8("per \xC3\xA9t\xC3\xA9 nos"), "per ete nos");
    EXPECT_EQ(collation.Data.T1().GetWortNoDia(1), "ete");
    EXPECT_TRUE(collation.Data.Equal(1, 1));
}

TEST(TWordDiffData, WordForms)
{
    // The first word is Greek and starts with a capital alpha carrying a breathing and an accent.
    // The literal for the third word is split before its final e, which would otherwise be read as
    // part of the hex escape.
    TFakeWordSource part(
        {QString::fromUtf8("\xE1\xBC\x8C\xCE\xBD\xCE\xB8\xCF\x81\xCF\x89\xCF\x80\xCE\xBF\xCF\x82"),
         QStringLiteral("STRA^-SSE"), QString::fromUtf8("Stra\xC3\x9F" "e"), QString()});
    TTextData text(part, nullptr, false);
    // Lower-casing keeps the breathing and the accent; the form without diacritics drops both and
    // is lower case too.
    EXPECT_EQ(text.GetWortL(0), QString::fromUtf8("\xE1\xBC\x84\xCE\xBD\xCE\xB8\xCF\x81\xCF\x89\xCF\x80\xCE\xBF\xCF\x82"));
    EXPECT_EQ(text.GetWortNoDia(0), QString::fromUtf8("\xCE\xB1\xCE\xBD\xCE\xB8\xCF\x81\xCF\x89\xCF\x80\xCE\xBF\xCF\x82"));
    // The code ^- inside a word is removed and the parts on either side are joined.
    EXPECT_EQ(text.GetWort(1), "STRASSE");
    // Lower-casing does not turn the sharp s into ss, so this word stays different from strasse.
    EXPECT_EQ(text.WortKind(2, 1), QString::fromUtf8("stra\xC3\x9F" "e"));
    // A word that exists but has no text reads as one blank, while an index before the text gives
    // an empty string.
    EXPECT_EQ(text.GetWort(3), " ");
    EXPECT_EQ(text.GetWort(-1), "");
}

TEST(TTextData, CacheMovesInSteps)
{
    QStringList words;
    for (int i = 0; i < 6000; ++i)
        words << QStringLiteral("w%1").arg(i);
    TFakeWordSource part(words);
    TTextData text(part, nullptr, false);

    EXPECT_EQ(text.GetWort(0), "w0");
    EXPECT_EQ(text.GetWort(10), "w10");
    EXPECT_EQ(text.WBas(), 0);
    EXPECT_EQ(text.GetWort(5000), "w5000");
    // The cache holds 1000 words and WBas() is the first of them. After a long jump forward the
    // requested word becomes the last one: 5000 - 999 = 4001.
    EXPECT_EQ(text.WBas(), 4001);
    EXPECT_EQ(text.GetWort(10), "w10");
    // After a long jump back the requested word becomes the first one in the cache instead.
    EXPECT_EQ(text.WBas(), 10);
    EXPECT_EQ(part.Reads(10), 2) << "word 10 left the cache and was read again";
    EXPECT_EQ(text.GetWort(10), "w10");
    EXPECT_EQ(part.Reads(10), 2) << "now it is cached";
    // Word 1009 is the last of the 1000 words from 10 on, so the cache does not have to move.
    EXPECT_EQ(text.GetWort(1009), "w1009");
    EXPECT_EQ(text.WBas(), 10);

    // Moving by half the cache keeps the records that stay inside it.
    TFakeWordSource part2(words);
    TTextData text2(part2, nullptr, false);
    for (int32_t i = 0; i < 1000; ++i)
        text2.GetWort(i);
    // Word 1000 lies just past the cached words 0 to 999, so the cache moves by half its size and
    // then covers 500 to 1499.
    text2.GetWort(1000);
    EXPECT_EQ(text2.WBas(), 500);
    text2.GetWort(499);
    EXPECT_EQ(text2.WBas(), 0);
    text2.GetWort(700);
    // Word 700 stayed inside the cache through both moves and was read once. Word 499 was dropped
    // by the first move and had to be read again.
    EXPECT_EQ(part2.Reads(700), 1);
    EXPECT_EQ(part2.Reads(499), 2);
}

TEST(TTextData, SelectionOnlyTakesTheWordsBetweenCaretAndMark)
{
    TFakeWordSource main(Words("w0 w1 w2 w3 w4 w5 w6 w7"));
    main.ShowInWindow(47, 25);  // the middle of word 4 back to the middle of word 2
    TFakeWordSource witness(Words("w0 w1 w2 w3 w4 w5 w6 w7"));
    TWordDiffData data(main, witness, QString(), true);
    EXPECT_EQ(data.T1().B(), 2);
    // Count() is the end of the range, not its length. With B() at 2 and Count() at 4 the range
    // holds words 2 and 3, and word 4, where the caret stands, is left out.
    EXPECT_EQ(data.T1().Count(), 4);
    EXPECT_EQ(data.T2().B(), 0) << "a witness has no window and is taken whole";
    EXPECT_EQ(data.T2().Count(), 8);

    // Asking for far more words than there are stops at the end of the range, which leaves a
    // length of 4 - 2 = 2.
    data.T1().Add(100);
    EXPECT_TRUE(data.T1().Fin());
    EXPECT_EQ(data.T1().Len(), 2);
    data.T2().Add(3);
    EXPECT_FALSE(data.T2().Fin());
    // Moves the start of the window and leaves its end in place, so the three words opened before
    // shrink to one.
    data.T2().Offset(2);
    EXPECT_EQ(data.T2().B(), 2);
    EXPECT_EQ(data.T2().Len(), 1);
    EXPECT_TRUE(data.Equal(0, 0)) << "relative indices: main word 2 against witness word 2";

    // With a caret but no mark there is nothing selected, so the whole text is taken even though
    // only the selection was asked for.
    TFakeWordSource noMark(Words("w0 w1 w2"));
    noMark.ShowInWindow(15, -1);
    TTextData whole(noMark, nullptr, true);
    EXPECT_EQ(whole.B(), 0);
    EXPECT_EQ(whole.Count(), 3);
}

TEST(TWordDiffData, CollatesWithTDiff)
{
    TTestContext test;
    // The capital in the first word and the one different letter in the fourth are tolerated, so
    // four pairs match and only the final et is an add.
    TCollation collation("In principio erat verbum", "in principio erat uerbum et");
    TDiff diff;
    ASSERT_TRUE(diff.Execute(collation.Data, collation.Data.T1().Len(), collation.Data.T2().Len()));
    const TDiffStats stats = diff.DiffStats();
    EXPECT_EQ(stats.matches, 4);
    EXPECT_EQ(stats.adds, 1);
    EXPECT_EQ(stats.deletes + stats.modifies, 0);
}

// Rules ----------------------------------------------------------------------------

TEST(TWordDiffData, NormalisationSeesTheNeighboursButChangesOnlyTheWord)
{
    TTestContext test;
    QTemporaryDir dir;
    // A final e (not ae) before "est" is written ae; "est" itself becomes EST, but not
    // where it is only the context of another word.
    const QString rules = WriteRules(dir, "(\\w+[^a])e(?= est)\t$1ae\r\nest\tEST\r\n");
    TFakeWordSource main(Words("puellae est"));
    TFakeWordSource witness(Words("puelle est puelle sunt"));
    TWordDiffData data(main, witness, rules, false);
    data.T1().Add(2);
    data.T2().Add(4);
    EXPECT_EQ(data.T2().GetWort(0), "puellae");
    EXPECT_EQ(data.T2().GetWort(1), "EST");
    EXPECT_EQ(data.T2().GetWort(2), "puelle") << "no est to the right";
    // The main text already has puellae, which the rule leaves alone, so it equals the rewritten
    // witness word.
    EXPECT_TRUE(data.Equal(0, 0));
}

TEST(LoadWordNormalisation, RulesFileEncodingsAndForms)
{
    TTestContext test;
    QTemporaryDir dir;
    // The UTF-16 rows pass their length because the bytes contain zeros, at which a plain literal
    // would end. In the row with the uncompilable rule the second line still has to work, which
    // turns unus into vnvs. The last row shows that \^p in a rule matches a line feed.
    struct { const char* name; QByteArray bytes; QString word, want; } cases[] = {
        {"legacy code page", "ae\t\xE6\n", "caelum", QString::fromUtf8("c\xC3\xA6lum")},
        {"UTF-8 with BOM", "\xEF\xBB\xBF\xC3\xA6\tae\n", QString::fromUtf8("c\xC3\xA6lum"), "caelum"},
        {"UTF-16 LE with BOM", QByteArray("\xFF\xFE" "v\0\t\0u\0", 8), "vnus", "unus"},
        {"UTF-16 BE with BOM", QByteArray("\xFE\xFF" "\0v\0\t\0u\0\r\0\n", 12), "vnus", "unus"},
        {"line without TAB deletes", "h\n", "hora", "ora"},
        {"backslash group reference", "(u)(n)\t\\2\\1\n", "unus", "nuus"},
        {"uncompilable rule skipped", "(\tx\nu\tv\n", "unus", "vnvs"},
        {"empty match leaves the word", "q*\ty\n", "unus", "unus"},
        {"typed paragraph code", "a\\^pb\tc\n", "a\nb", "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto normalisation = LoadWordNormalisation(WriteRules(dir, c.bytes));
        ASSERT_NE(normalisation, nullptr);
        EXPECT_EQ(normalisation->Normalise(c.word, QStringLiteral("x "), QStringLiteral(" x")), c.want);
    }
}

TEST(LoadWordNormalisation, UnreadableRulesFileMeansNone)
{
    TTestContext test;
    QTemporaryDir dir;
    const QString locked = WriteRules(dir, "u\tv\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // Taking all permissions away does not stop root from reading, so the locked file is tried
    // only if it really is unreadable.
    const bool canReadLocked = ::access(QFile::encodeName(locked).constData(), R_OK) == 0;  // root can
    // An empty name, a missing file, a folder in place of a file and a file without read
    // permission all have to give no rules.
    for (const QString& name : {QString(), dir.filePath(QStringLiteral("missing.txt")), dir.path(), locked}) {
        if (name == locked && canReadLocked)
            continue;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(LoadWordNormalisation(name), nullptr);
        TFakeWordSource main(Words("unus"));
        TFakeWordSource witness(Words("unus"));
        // Built from the same path to show that a collation goes on without rules and leaves its
        // words as they are.
        TWordDiffData data(main, witness, name, false);
        EXPECT_EQ(data.T1().GetWort(0), "unus");
    }
}

// Nested quantifiers against a run of a's backtrack through 2^n paths. The
// match limit ends the rule, the word is left as the rule found it, and the
// following rules still apply. The second row would match after some
// millions of steps, within the library's own default limit: it shows that
// the tighter limit is set.
TEST(LoadWordNormalisation, PathologicalRuleStopsAtTheMatchLimit)
{
    TTestContext test;
    QTemporaryDir dir;
    struct { const char* name; QByteArray rule; int32_t run; } cases[] = {
        {"never matches", "(a+)+$", 40},
        {"matches late", "(?:(a+)+x|a+b)", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto normalisation = LoadWordNormalisation(WriteRules(dir, c.rule + "\tX\nb\tc\n"));
        ASSERT_NE(normalisation, nullptr);
        // The final b shows what happened: the second rule must still turn it into c, while a
        // first rule that matched would have put an X into the word. In the second row a+b would
        // match the whole word, but only after the nested part has failed, and the limit ends the
        // search before that.
        const QString word = QString(c.run, u'a') + u'b';
        EXPECT_EQ(normalisation->Normalise(word, QStringLiteral("x "), QStringLiteral(" x!")),
                  QString(c.run, u'a') + u'c');
    }
}
