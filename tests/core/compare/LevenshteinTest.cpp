/*
 * Checks LevenshteinDistance against fixed examples and then against Perl's Text::LevenshteinXS on
 * random pairs. The second test builds all pairs first, sends them to one Perl process as lines of
 * two tab-separated strings, and compares the answers in the same order. It is skipped when Perl
 * or the module is missing. Distances count UTF-16 code units, with no folding of case and no
 * normalisation.
 */
#include "core/compare/Levenshtein.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

TEST(Levenshtein, Distances)
{
    struct {
        const char* name;
        QString a, b;
        int32_t want;
    } cases[] = {
        {"two empty strings", "", "", 0},
        {"empty against abc", "", "abc", 3},
        {"abc against empty", "abc", "", 3},
        {"flaw against lawn", "flaw", "lawn", 2},
        {"letter case counts", "Abc", "abc", 1},
        {"one character doubled", "collation", "collattion", 1},
        {"no normalisation", QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("e\xCC\x81"), 2},
        {"astral character is two units", QString::fromUcs4(U"a\U0001D11E"), "a", 2},
        {"astral characters sharing a high surrogate", QString::fromUcs4(U"\U0001D11E"),
         QString::fromUcs4(U"\U0001D11F"), 1},
        {"longer than the other", "kitten", "sitting", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevenshteinDistance(c.a, c.b), c.want);
        // The distance must not depend on the order of the arguments, so each row is run both ways
        // round.
        EXPECT_EQ(LevenshteinDistance(c.b, c.a), c.want);
    }
}

// Text::LevenshteinXS counts the bytes of UTF-8 strings, not characters, so
// each pair's code units are relabelled one-to-one onto single bytes
// (never tab or line feed) before they go to Perl; relabelling keeps every
// distance.
TEST(Levenshtein, AgreesWithPerlOnRandomBmpPairs)
{
    const QString perl = QStandardPaths::findExecutable("perl");
    if (perl.isEmpty())
        GTEST_SKIP() << "perl is not installed";
    QProcess probe;
    probe.start(perl, {"-MText::LevenshteinXS", "-e", "1"});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "Text::LevenshteinXS is not installed";

    constexpr int Pairs = 1000;
    // The fixed seed produces the same pairs on every run, so a failing pair number can be looked
    // up again.
    std::mt19937 rng(1102);
    std::vector<std::pair<QString, QString>> pairs;
    QByteArray input;
    for (int n = 0; n < Pairs; ++n) {
        // A small pool of random BMP units per pair, so that strings share
        // characters; surrogates excluded.
        std::vector<char16_t> pool(1 + rng() % 12);
        for (char16_t& unit : pool) {
            do
                unit = char16_t(rng() % 0x10000);
            while (unit >= 0xD800 && unit <= 0xDFFF);
        }
        std::map<char16_t, char> bytes;
        QByteArray line;
        QString strings[2];
        for (int side = 0; side < 2; ++side) {
            const size_t length = rng() % 25;
            for (size_t i = 0; i < length; ++i) {
                const char16_t unit = pool[rng() % pool.size()];
                strings[side] += QChar(unit);
                // The byte is worked out before the insertion and ignored for a unit already
                // known. With at most 12 units in the pool the labels run from 0x20 to 0x2B, clear
                // of tab and line feed.
                bytes.emplace(unit, char(0x20 + bytes.size()));
                line += bytes[unit];
            }
            line += side == 0 ? '\t' : '\n';
        }
        pairs.emplace_back(strings[0], strings[1]);
        input += line;
    }
    QProcess reference;
    // The limit -1 makes split keep empty fields at the end, so a pair whose second string is
    // empty still yields two strings.
    reference.start(perl, {"-MText::LevenshteinXS=distance", "-ne",
                           "chomp; my ($a, $b) = split /\\t/, $_, -1; print distance($a, $b), \"\\n\";"});
    reference.write(input);
    // Perl reads until its input ends; without closing the channel it would never finish.
    reference.closeWriteChannel();
    ASSERT_TRUE(reference.waitForFinished(60000));
    const QList<QByteArray> distances = reference.readAllStandardOutput().split('\n');
    // The last answer also ends in a line feed, so the split yields one empty element more than
    // there are pairs.
    ASSERT_GE(distances.size(), Pairs);

    for (int n = 0; n < Pairs; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(LevenshteinDistance(pairs[size_t(n)].first, pairs[size_t(n)].second),
                  distances[n].toInt());
    }
}
