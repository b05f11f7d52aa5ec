/*
 * Checks the sort keys TCollate builds from collation tables, first byte by byte for short texts
 * over small tables, then by order against Perl's Unicode::Collate for random texts over Debian's
 * allkeys.txt. In the second part TTextSource supplies the texts, JudgeKeys runs Perl on them, and
 * OrderBy turns both sets of keys into permutations that must match place by place. Index i stands
 * for the same text in the text list and in both key vectors.
 */
#include "reference/TCollate.h"

#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <random>
#include <unicode/uchar.h>

namespace {

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray result;
    for (int b : bytes)
        result.append(char(b));
    return result;
}

QString Hex(const QByteArray& key)
{
    return QString::fromLatin1(key.toHex(' ').toUpper());
}

QString Table(const char* name)
{
    return TestData(QStringLiteral("collate/") + QLatin1String(name));
}

// A key lists primaries, secondaries and tertiaries with a byte 01 between levels, and one more 01
// before a fourth level that has weights. The first two separators stay even when nothing has
// weight, so an empty text gives 01 01 under all four variable options.
TEST(TCollate, KeysOfSmallTables)
{
    // Primaries are spelled in base 255 with one added to each digit, which keeps zero bytes out:
    // 0x1C47 is 7239 = 28 * 255 + 99, hence 1D 64. Where the first byte would be 01 or 02, or
    // would reach FF, a three-byte form is used: 0x100 = 1 * 255 + 1 becomes 02 02 02, and 0xFE01
    // = 65025, less 64770, leaves 1 * 255 + 0 and becomes FF 02 01.
    struct {
        const char* name;
        // A character the table does not weigh by itself gets two implicit primaries, here FBC0
        // and 0x8000 plus the code point. For x, U+0078, 0xFBC0 = 252 * 255 + 188 and 0x8078 = 128
        // * 255 + 248, so FD BD 81 F9.
        const char* table;
        // Composed U+00C1 must give the same key as A with U+0301. A contraction may reach over a
        // mark in between only if that mark's combining class is lower: U+0323 (220) lets U+0306
        // (230) join U+0438, while U+0301 (230) blocks it.
        QString text;
        // Secondaries and tertiaries normally take one byte, the weight plus one: 0x20 becomes 21.
        // A large secondary starts with FF: 0x120 is 288, and 288 - 254 = 34 as three base-255
        // digits, each plus one, gives FF 01 01 23.
        QByteArray key;
    } cases[] = {
        {"a, shifted: fourth level FFFF", "shifted.txt", u"a"_qs, Bytes({0x1D, 0x64, 1, 0x21, 1, 0x03, 1, 0xFF, 0xFF})},
        {"a, non-ignorable: no fourth level", "non-ignorable.txt", u"a"_qs, Bytes({0x1D, 0x64, 1, 0x21, 1, 0x03})},
        {"space, blanked: nothing", "blanked.txt", u" "_qs, Bytes({1, 1})},
        {"space before a, blanked", "blanked.txt", u" a"_qs, Bytes({0x1D, 0x64, 1, 0x21, 1, 0x03})},
        {"space, shifted: level 4 only", "shifted.txt", u" "_qs, Bytes({1, 1, 1, 0x02, 0x0A})},
        {"space before a, shifted", "shifted.txt", u" a"_qs,
         Bytes({0x1D, 0x64, 1, 0x21, 1, 0x03, 1, 0x02, 0x0A, 0xFF, 0xFF})},
        {"space before a, shift-trimmed", "shift-trimmed.txt", u" a"_qs, Bytes({0x1D, 0x64, 1, 0x21, 1, 0x03, 1, 0x02, 0x0A})},
        {"a before space, shift-trimmed", "shift-trimmed.txt", u"a "_qs,
         Bytes({0x1D, 0x64, 1, 0x21, 1, 0x03, 1, 0xFF, 0xFF, 0x02, 0x0A})},
        {"a alone, shift-trimmed: no fourth level, no separator", "shift-trimmed.txt", u"a"_qs,
         Bytes({0x1D, 0x64, 1, 0x21, 1, 0x03})},
        {"empty, shifted", "shifted.txt", QString(), Bytes({1, 1})},
        {"empty, non-ignorable", "non-ignorable.txt", QString(), Bytes({1, 1})},
        {"empty, blanked", "blanked.txt", QString(), Bytes({1, 1})},
        {"empty, shift-trimmed", "shift-trimmed.txt", QString(), Bytes({1, 1})},
        {"backwards 2 reverses the secondaries", "backwards.txt", u"a\u0301\u0300"_qs,
         Bytes({0x1D, 0x64, 1, 0x26, 0x25, 0x21, 1, 0x03, 0x03, 0x03})},
        {"contraction listed after its first letter", "contraction-after.txt", u"Ab"_qs,
         Bytes({0x1D, 0x64, 0x1D, 0x7D, 1, 0x21, 0x21, 1, 0x09, 0x03})},
        {"contraction listed before its first letter", "contraction-before.txt", u"Ab"_qs,
         Bytes({0x1D, 0x64, 0x1D, 0x7D, 1, 0x21, 0x21, 1, 0x09, 0x03})},
        {"contraction found, listed after", "contraction-after.txt", u"A\u0301"_qs, Bytes({0x1D, 0x65, 1, 0x21, 1, 0x09})},
        {"contraction found, listed before", "contraction-before.txt", u"A\u0301"_qs, Bytes({0x1D, 0x65, 1, 0x21, 1, 0x09})},
        {"composed text meets the contraction", "contraction-before.txt", u"\u00C1"_qs, Bytes({0x1D, 0x65, 1, 0x21, 1, 0x09})},
        {"three letters before their two-letter prefix: the three", "three-before-two.txt", u"chh"_qs,
         Bytes({0x1D, 0xAD, 1, 0x21, 1, 0x03})},
        {"three letters before their two-letter prefix: the two", "three-before-two.txt", u"chc"_qs,
         Bytes({0x1D, 0x9D, 0x1D, 0x97, 1, 0x21, 0x21, 1, 0x03, 0x03})},
        {"contraction start without its continuation: implicit weight", "orphan-contraction.txt", u"x"_qs,
         Bytes({0xFD, 0xBD, 0x81, 0xF9, 1, 0x21, 1, 0x03})},
        {"contraction start with its continuation", "orphan-contraction.txt", u"x\u0301"_qs,
         Bytes({0x21, 0x21, 1, 0x21, 1, 0x03})},
        {"contraction over an unblocked mark", "discontiguous.txt", u"\u0438\u0323\u0306"_qs,
         Bytes({0x26, 0x4B, 1, 0x21, 0x43, 1, 0x03, 0x03})},
        {"contraction blocked by a mark of the same class", "discontiguous.txt", u"\u0438\u0301\u0306"_qs,
         Bytes({0x26, 0x3D, 1, 0x21, 0x25, 0x27, 1, 0x03, 0x03, 0x03})},
        {"secondary 0x120 in full", "wide-weights.txt", u"a"_qs, Bytes({0x1D, 0x64, 1, 0xFF, 0x01, 0x01, 0x23, 1, 0x03})},
        {"primary above 64769", "wide-weights.txt", u"d"_qs, Bytes({0xFF, 0x02, 0x01, 1, 0x21, 1, 0x03})},
        {"primary below 510", "wide-weights.txt", u"e"_qs, Bytes({0x02, 0x02, 0x02, 1, 0x21, 1, 0x03})},
        {"a code point above U+FFFF from the table", "wide-weights.txt", u"\U00010330"_qs,
         Bytes({0x4E, 0x8F, 1, 0x21, 1, 0x03})},
        {"damaged line skipped: implicit weight", "wide-weights.txt", u"f"_qs,
         Bytes({0xFD, 0xBD, 0x81, 0xE7, 1, 0x21, 1, 0x03})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCollate collate(Table(c.table));
        EXPECT_EQ(Hex(collate.GetSortString(c.text)), Hex(c.key));
    }
}

TEST(TCollate, WideWeightsKeepTheirOrder)
{
    // Secondaries 0xFF, 0x100 and 0x120 once lost their high bits: 0x100
    // became "no weight" and 0x120 sorted below 0xFF.
    const TCollate collate(Table("wide-weights.txt"));
    const QByteArray ff = collate.GetSortString(u"c"_qs);
    const QByteArray x100 = collate.GetSortString(u"b"_qs);
    const QByteArray x120 = collate.GetSortString(u"a"_qs);
    // These three lie 1, 2 and 34 above 254, so after FF 01 01 their last bytes are 02, 03 and 23,
    // and comparing bytes compares weights.
    EXPECT_LT(ff, x100);
    EXPECT_LT(x100, x120);
    EXPECT_LT(collate.GetSortString(u"e"_qs), collate.GetSortString(u"a"_qs)) << "primary 0x100 below 0x1C47";
    EXPECT_LT(collate.GetSortString(u"a"_qs), collate.GetSortString(u"d"_qs)) << "primary 0xFE01 above 0x1C47";
    EXPECT_FALSE(collate.GetSortString(u"abcdef\U00010330"_qs).contains('\0'));
}

TEST(TCollate, ReadsDirectivesAndRefusesAMissingFile)
{
    const TCollate shifted(Table("shifted.txt"));
    EXPECT_EQ(shifted.Version(), "9.0.0");
    EXPECT_EQ(shifted.VariableChoice(), TCollate::TVariable::Shifted);
    EXPECT_EQ(shifted.MaxVariable(), 0x209);
    EXPECT_EQ(TCollate(Table("blanked.txt")).VariableChoice(), TCollate::TVariable::Blanked);
    EXPECT_EQ(TCollate(Table("shift-trimmed.txt")).VariableChoice(), TCollate::TVariable::ShiftTrimmed);
    EXPECT_TRUE(TCollate(Table("backwards.txt")).Backwards(2));
    EXPECT_FALSE(TCollate(Table("backwards.txt")).Backwards(1));
    // The constructor reads the table, so a missing file leaves no object to query.
    EXPECT_THROW(TCollate(Table("no-such-table.txt")), ESilentAbort);
}

// ---- Order against an outside judge --------------------------------------

const QString DebianTable = QStringLiteral("/usr/share/unicode/allkeys.txt");

// Where the judge may legitimately order otherwise, with the reason.
struct TKnownDifference {
    const char* name;
    char32_t first, last;
    const char* reason;
};
constexpr TKnownDifference KnownCharacterDifferences[] = {
    {"CJK unified ideographs U+9FFD..U+9FFF", 0x9FFD, 0x9FFF,
     "added in Unicode 14; the Perl module's UCA 43 rules weigh them as unassigned (base FBC0)"},
};
// Under "shift-trimmed" the Perl module drops every FFFF of the fourth
// level, where the algorithm trims only trailing ones; texts that tie on
// levels 1 to 3 with another text may therefore be ordered otherwise there.
constexpr const char* ShiftTrimmedTies = "texts tying on levels 1 to 3 under shift-trimmed";

// Works on UCS-4 so that a character above U+FFFF is tested as one code point and not as two
// surrogates.
bool HasKnownDifference(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        for (const TKnownDifference& d : KnownCharacterDifferences)
            if (c >= d.first && c <= d.last)
                return true;
    return false;
}

// The judge's key up to its third level: 16-bit weights, levels ended by 0000.
QByteArray JudgeLevels1To3(const QByteArray& key)
{
    int separators = 0;
    // Advances by whole weights so that the low byte of one and the high byte of the next are not
    // taken for a separator: 01 00 00 20 is read as 0100 and 0020. A key with fewer than three
    // separators comes back whole.
    for (qsizetype i = 0; i + 1 < key.size(); i += 2)
        if (key[i] == 0 && key[i + 1] == 0 && ++separators == 3)
            return key.left(i);
    return key;
}

// Indexes of the texts whose judge keys tie on levels 1 to 3 with another.
std::vector<bool> TiesOnLevels1To3(const std::vector<QByteArray>& judge)
{
    // The counts must be complete before the first text is judged, since its twin may come last.
    // The result keeps the order of the keys passed in.
    std::map<QByteArray, int> count;
    for (const QByteArray& key : judge)
        ++count[JudgeLevels1To3(key)];
    std::vector<bool> ties;
    for (const QByteArray& key : judge)
        ties.push_back(count[JudgeLevels1To3(key)] > 1);
    return ties;
}

// Random texts of mixed scripts: a few characters from one or two pools,
// with marks, punctuation, spaces and digits among them.
class TTextSource {
public:
    explicit TTextSource(uint32_t seed) : FRng(seed) {}

    // Gives 1 to 9 characters, and no pool contains a line feed; JudgeKeys depends on that when it
    // passes one text per line.
    QString Next()
    {
        const int length = Pick(1, 9);
        const int pool = Pick(0, int(std::size(Pools)) - 1);
        const int other = Pick(0, int(std::size(Pools)) - 1);
        QString text;
        for (int i = 0; i < length; ++i) {
            // Rolls 0 to 5 take the main pool, 6 and 7 the second, and 8 and 9 one of the first
            // three entries of Pools, which must therefore remain punctuation, spaces and digits.
            const int roll = Pick(0, 9);
            const TPool& p = roll < 6 ? Pools[pool] : roll < 8 ? Pools[other] : Pools[Pick(0, 2)];
            text += Character(p);
        }
        return text;
    }

private:
    struct TPool {
        const char* name;
        // Both ends are included. A range is drawn before a character in it, so in "Latin marks"
        // the single U+0323 comes up as often as a to z together.
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };
    static inline const TPool Pools[] = {
        {"punctuation", {{0x21, 0x2F}, {0x3A, 0x40}, {0xAB, 0xAB}, {0xBB, 0xBB}, {0x2013, 0x2014}, {0xB7, 0xB7}}},
        {"spaces", {{0x20, 0x20}, {0xA0, 0xA0}}},
        {"digits", {{0x30, 0x39}}},
        {"Latin", {{0x41, 0x5A}, {0x61, 0x7A}}},
        {"Latin with diacritics", {{0xC0, 0x17F}, {0x1E00, 0x1EFF}}},
        {"Latin marks", {{0x61, 0x7A}, {0x300, 0x308}, {0x323, 0x323}, {0x327, 0x328}}},
        {"polytonic Greek", {{0x1F00, 0x1FFC}}},
        {"Greek decomposed", {{0x391, 0x3A9}, {0x3B1, 0x3C9}, {0x300, 0x301}, {0x313, 0x314}, {0x342, 0x342},
                              {0x345, 0x345}, {0x308, 0x308}}},
        {"Cyrillic", {{0x400, 0x45F}, {0x306, 0x306}, {0x301, 0x301}, {0x323, 0x323}}},
        {"Hebrew with points", {{0x5D0, 0x5EA}, {0x5B0, 0x5BC}, {0x5C1, 0x5C2}}},
        {"Gothic and Old Italic", {{0x10330, 0x1034A}, {0x10300, 0x10323}, {0x1032D, 0x1032F}}},
        {"CJK", {{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}}},
    };

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRng); }

    QString Character(const TPool& pool)
    {
        // Draws again while ICU calls the code point unassigned, as with U+1F16 in the Greek pool.
        // A pool without one assigned character would keep the loop running for ever.
        for (;;) {
            const auto& range = pool.ranges[size_t(Pick(0, int(pool.ranges.size()) - 1))];
            const char32_t c = char32_t(Pick(int(range.first), int(range.second)));
            if (u_isdefined(UChar32(c)))
                return QString::fromUcs4(&c, 1);
        }
    }

    std::mt19937 FRng;
};

std::vector<size_t> OrderBy(const std::vector<QByteArray>& keys)
{
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Stable, so texts with equal keys keep their index order, and a tie on both sides shows no
    // difference.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

// The judge: Unicode::Collate over the same table file, found through a
// folder Unicode/Collate/ on Perl's include path.
std::vector<QByteArray> JudgeKeys(const QString& variable, const QStringList& texts, QByteArray& version)
{
    // Declared before the process and so destroyed after it: Perl has ended or been killed when
    // the folder is removed.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Unicode/Collate"));
    QDir().mkpath(folder);
    QFile::link(DebianTable, folder + QStringLiteral("/allkeys.txt"));
    const QString input = dir.filePath(QStringLiteral("texts.txt"));
    WriteAll(input, texts.join(u'\n').toUtf8() + '\n');
    QProcess perl;
    perl.start(QStringLiteral("perl"), {QStringLiteral("-I") + dir.path(), TestData(QStringLiteral("collate/perl-sort-keys.pl")),
                                        variable, input});
    // Covers a Perl that does not start, runs past ten minutes or reports an error; the empty
    // result then fails the caller's size check.
    if (!perl.waitForFinished(600000) || perl.exitCode() != 0)
        return {};
    QList<QByteArray> lines = perl.readAllStandardOutput().split('\n');
    version = lines.isEmpty() ? QByteArray() : lines.takeFirst();
    std::vector<QByteArray> keys;
    for (const QByteArray& line : lines)
        if (keys.size() < size_t(texts.size()))
            keys.push_back(QByteArray::fromHex(line));
    return keys;
}

TEST(TCollate, OrdersAsThePerlModuleOverDebiansTable)
{
    ASSERT_TRUE(QFile::exists(DebianTable)) << "the package unicode-data installs " << DebianTable.toStdString();
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty());
    TCollate collate(DebianTable);
    EXPECT_EQ(collate.Version(), "15.0.0");

    TTextSource source(102);
    QStringList texts;
    while (texts.size() < 20000) {
        const QString text = source.Next();
        if (!HasKnownDifference(text))
            texts << text;
    }
    const struct {
        const char* name;
        TCollate::TVariable choice;
    } options[] = {
        {"shifted", TCollate::TVariable::Shifted},
        {"non-ignorable", TCollate::TVariable::NonIgnorable},
        {"blanked", TCollate::TVariable::Blanked},
        {"shift-trimmed", TCollate::TVariable::ShiftTrimmed},
    };
    for (const auto& option : options) {
        SCOPED_TRACE(option.name);
        collate.SetVariableChoice(option.choice);
        std::vector<QByteArray> ours;
        for (const QString& text : texts) {
            ours.push_back(collate.GetSortString(text));
            ASSERT_FALSE(ours.back().contains('\0')) << text.toStdString();
        }
        QByteArray version;
        std::vector<QByteArray> judge = JudgeKeys(QLatin1String(option.name), texts, version);
        // The code below indexes both vectors with the same i, so unequal sizes must end the test
        // here.
        ASSERT_EQ(judge.size(), ours.size()) << "perl with Unicode::Collate did not run";
        EXPECT_EQ(version, "version 15.0.0");
        if (option.choice == TCollate::TVariable::ShiftTrimmed) {
            SCOPED_TRACE(ShiftTrimmedTies);
            // Tied texts get an empty key on both sides. Empty keys sort first and in index order,
            // so if only texts 4 and 9 tied, they would take places 0 and 1 in both orders, and
            // the other texts would still be compared.
            const std::vector<bool> ties = TiesOnLevels1To3(judge);
            for (size_t i = 0; i < ties.size(); ++i) {
                if (ties[i]) {
                    ours[i] = QByteArray();
                    judge[i] = QByteArray();
                }
            }
        }
        const std::vector<size_t> ourOrder = OrderBy(ours);
        const std::vector<size_t> judgeOrder = OrderBy(judge);
        int reported = 0;
        // One displaced text also shifts those between its two places, so a single cause can give
        // many differences; five reports per option are enough.
        for (size_t i = 0; i < ourOrder.size() && reported < 5; ++i) {
            if (ourOrder[i] == judgeOrder[i])
                continue;
            ++reported;
            ADD_FAILURE() << "place " << i << ": ours \"" << texts[int(ourOrder[i])].toStdString() << "\" "
                          << Hex(ours[ourOrder[i]]).toStdString() << ", judge's \""
                          << texts[int(judgeOrder[i])].toStdString() << "\" "
                          << judge[judgeOrder[i]].toHex(' ').toStdString();
        }
    }
}

}  // namespace
