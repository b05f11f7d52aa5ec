// The second pass over given records, written through the text writer and
// compared with the golden indexes under tests/data/index/.
#include "tests/reference/index/build/IndexBuildSupport.h"

#include "core/tables/TLanguageArray.h"

#include <gtest/gtest.h>

namespace {

// Makes one record per listed page, in the order given, and keeps duplicates: {3, 4, 4, 5, 9}
// gives two records for page 4, which the repeat cases need.
std::vector<TIndexRecord> GoldenPages(const QString& Word, std::initializer_list<int32_t> Pages)
{
    std::vector<TIndexRecord> records;
    for (const int32_t p : Pages)
        records.push_back(IndexRecordOn(Word, p));
    return records;
}

}  // namespace

// Each case is a set of records plus the settings in which it differs from the plain ones. The two
// cases with page 4 twice use the same records and differ only in BRepeatChecked, so their golden
// files show what that switch changes.
TEST(IndexOutput, GoldenIndexes)
{
    TIndexBuildTest t;
    struct TCase {
        const char* name;
        std::function<void(TIndexBuildFields&)> set;
        std::vector<TIndexRecord> records;
    } cases[] = {
        {"homer-ranges.txt", [](TIndexBuildFields&) {}, GoldenPages(QStringLiteral("Homer"), {3, 4, 5, 9})},
        {"homer-repeat-identical.txt", [](TIndexBuildFields& b) { b.BRepeatChecked = true; },
         GoldenPages(QStringLiteral("Homer"), {3, 4, 4, 5, 9})},
        {"homer-same-page-joined.txt", [](TIndexBuildFields&) {},
         GoldenPages(QStringLiteral("Homer"), {3, 4, 4, 5, 9})},
        {"following-mark.txt", [](TIndexBuildFields& b) { b.Sequens = QStringLiteral("f."); },
         GoldenPages(QStringLiteral("Hesiod"), {7, 8})},
        {"plato-levels.txt", [](TIndexBuildFields&) {},
         {IndexRecordOn(QStringLiteral("Homer"), 2), IndexRecordOn(QStringLiteral("Plato:Laws"), 4),
          IndexRecordOn(QStringLiteral("Plato:Republic"), 6)}},
        {"cross-reference.txt", [](TIndexBuildFields&) {},
         {IndexRecordOn(QStringLiteral("Aristotle;see Plato"), 3), IndexRecordOn(QStringLiteral("Plato"), 5)}},
        {"custom-reference.txt",
         [](TIndexBuildFields& b) {
             // The pattern ends in an unclosed bracket, so the golden text also pins down how such
             // a tail is written out.
             b.CustomReference = QStringLiteral("[P1]/[PL1] [X] [P");
             b.RGLinesItemIndex = 0;
         },
         {IndexRecordOn(QStringLiteral("Homer"), 12, 7)}},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TIndexBuildFields b;
        // Fresh fields for each case keep settings from leaking into the next one. The plain
        // values come first because set overrides only some of them.
        TIndexBuildTest::Plain(b, nullptr);
        c.set(b);
        // The records were made with the table, before set ran, and know nothing of b; their own
        // UseLineNr has to be brought into line with the build's choice here.
        if (b.RGLinesItemIndex == 0)
            for (TIndexRecord& r : c.records)
                r.UseLineNr = 0;
        const QString text = t.WriteRecords(b, c.records);
        EXPECT_EQ(text, TIndexBuildTest::Golden(QString::fromUtf8(c.name), text));
    }
}

// 3 of 200 records is 1.5 %; the bare share (0.0150) was printed before.
TEST(IndexOutput, StatisticsShowThePercentage)
{
    TIndexBuildTest t;
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, nullptr);
    b.Statistics = true;
    std::vector<TIndexRecord> records = GoldenPages(QStringLiteral("Homer"), {1, 5, 9});
    // 195 fillers, W000 to W194, with 3 records for Homer and 2 for Zeno make 200, hence 1.5 % and
    // 1 %. Their W sorts them between the two names, so Homer stays the first line and Zeno the
    // last.
    for (int32_t i = 0; i < 195; ++i)
        records.push_back(IndexRecordOn(QStringLiteral("W%1").arg(i, 3, 10, QChar(u'0')), 1));
    for (const int32_t p : {2, 8})
        records.push_back(IndexRecordOn(QStringLiteral("Zeno"), p));
    const QStringList lines = t.WriteRecords(b, records).split(u'\n');
    EXPECT_EQ(lines.front(), QStringLiteral("Homer\t (3=1.5000%)1, 5, 9"));
    // The text ends with a line feed, so split leaves an empty last element and the last entry is
    // the one before it.
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("Zeno\t (2=1.0000%)2, 8"));
}

TEST(IndexOutput, GreekLetterHeadings)
{
    TIndexBuildTest t;
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, nullptr);
    b.Alphabet = 2;
    b.Language = -1;
    // The alphabet is set on the shared language array, not in b, so without the reset after the
    // build it would carry over into later tests.
    LanguageArray().SetAlphabet(QString::fromUtf8("α β γ δ ε ζ η θ ι κ λ μ ν ξ ο π ρ σ τ υ φ χ ψ ω"));
    std::vector<TIndexRecord> records;
    char key = 'a';
    for (const char* w : {"ἄλφα", "ἀρετή", "βίος", "γῆ", "ὕδωρ", "Latin", "ω"}) {
        records.push_back(IndexRecordOn(QString::fromUtf8(w), 1));
        // Keys run from "a" to "g" in list order, so the entries keep that order whatever their
        // spelling, and "Latin" comes between two Greek words.
        records.back().Key = QByteArray(1, key++);
    }
    const QString text = t.WriteRecords(b, records);
    LanguageArray().SetAlphabet(0);
    EXPECT_EQ(text, TIndexBuildTest::Golden(QStringLiteral("greek-letters.txt"), text));
}

TEST(IndexOutput, KwicContextLines)
{
    TIndexBuildTest t;
    TDatei* D = t.NewDocument("ab cdefgh ij klmnop\r\n");
    TIndexBuildFields b;
    TIndexBuildTest::Plain(b, D);
    b.OutputMode = 2;
    b.KWICBefore = 5;
    b.KWICFromStart = 8;
    b.Docs.front().Txt.EntriesNr = ".0.";
    // The command stands three characters into the text, less than the KWICBefore of 5, so the
    // context reaches the start of the text. Its entry "cde" is only the beginning of the word
    // that follows.
    TDatei* D2 = t.NewDocument("ab {Q\\i:cde\\Q}cdefgh ij klmnop\r\n");
    TIndexBuildFields k;
    TIndexBuildTest::Plain(k, D2);
    k.OutputMode = 2;
    k.KWICBefore = 5;
    k.KWICFromStart = 8;
    k.Docs.front().Txt.EntriesNr = ".0.";
    struct {
        const char* name;
        bool entire;
        bool lemma;
    } cases[] = {{"kwic.txt", false, false}, {"kwic-entire-words.txt", true, false}, {"kwic-lemma.txt", false, true}};
    // The same fields and document serve all three builds; each round sets both switches, so
    // nothing remains from the round before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        k.KWICEntireWords = c.entire;
        k.KWICLemma = c.lemma;
        const QString text = t.Build(k);
        EXPECT_EQ(text, TIndexBuildTest::Golden(QString::fromUtf8(c.name), text));
    }
    (void)b;
}
