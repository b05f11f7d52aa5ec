/*
 * Checks TDiff through its three Execute overloads: characters, integers and a comparer object.
 * Execute feeds the same text to any of them, Dump turns the result into one line to compare, and
 * ExpectInvariants checks the records against the sequences. Random pairs are also measured
 * against GNU diff and a plain longest common subsequence. The remaining tests act on a run from
 * inside, through the event pump or the comparer: TVectorData moves the fake clock, which lets the
 * run reach the pump, and TCallbackPump then cancels, clears or starts another run.
 */
#include "core/compare/TDiff.h"
#include "platform/TEventPump.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Selects the Execute overload and with it the item fields that Dump and ExpectInvariants look at.
// The values must stay 0 to 2 in a row, since one test casts n % 3 to this type.
enum class TOverload { Chr, Int, Data };

// Compares two integer sequences for the comparer overload; counts calls
// and can move the fake clock or throw, to drive the run from outside.
class TVectorData : public TDiffData {
public:
    TVectorData(std::vector<int32_t> a, std::vector<int32_t> b) : FA(std::move(a)), FB(std::move(b)) {}
    bool Equal(int32_t I1, int32_t I2) override
    {
        EXPECT_TRUE(I1 >= 0 && I1 < int32_t(FA.size()) && I2 >= 0 && I2 < int32_t(FB.size()))
            << I1 << ", " << I2;
        ++FCalls;
        if (FClock)
            FClock->Advance(1);
        // The call is counted before this check, so FThrowAt = 5 throws during the fifth
        // comparison, and later calls no longer match the number.
        if (FThrowAt && FCalls == FThrowAt)
            throw std::runtime_error("comparer failed");
        return FA[size_t(I1)] == FB[size_t(I2)];
    }
    int32_t Len1() const { return int32_t(FA.size()); }
    int32_t Len2() const { return int32_t(FB.size()); }

    std::vector<int32_t> FA, FB;
    TFakeClock* FClock = nullptr;  // advanced 1 ms per call when set
    int64_t FCalls = 0;
    int64_t FThrowAt = 0;          // call number that throws; 0 never
};

// Runs a handler on each pump, as a Qt event handler would.
class TCallbackPump : public TEventPump {
public:
    explicit TCallbackPump(std::function<void()> handler) : FHandler(std::move(handler)) {}
    void ProcessEvents() override
    {
        // Counted before the handler runs, so a handler that ends the run is still included.
        ++FPumps;
        FHandler();
    }
    int FPumps = 0;

private:
    std::function<void()> FHandler;
};

// Widens each code unit to an integer, so one test text can serve all the overloads with equal
// item values.
std::vector<int32_t> Ints(const std::u16string& text)
{
    return std::vector<int32_t>(text.begin(), text.end());
}

// The integer copies and the comparer die when this returns, yet the tests read the records
// afterwards. A finished result therefore must not depend on the sequences it was made from.
bool Execute(TDiff& diff, TOverload overload, const std::u16string& a, const std::u16string& b)
{
    const std::vector<int32_t> ia = Ints(a), ib = Ints(b);
    TVectorData data(ia, ib);
    switch (overload) {
    case TOverload::Chr:
        return diff.Execute(a.data(), b.data(), int32_t(a.size()), int32_t(b.size()));
    case TOverload::Int:
        return diff.Execute(ia.data(), ib.data(), int32_t(ia.size()), int32_t(ib.size()));
    case TOverload::Data:
        return diff.Execute(data, data.Len1(), data.Len2());
    }
    return false;
}

// An item field of 0 means that the record has no item on that side, so the test texts must not
// contain a zero character.
char ItemChar(int32_t item)
{
    return item == 0 ? '_' : char(item);
}

// "~0,0 A/C -1,-1 b/_ | 0 0 2 1": kind (= + - ~), both indices, the items
// of the overload's fields, then matches, adds, deletes, modifies. Item
// fields the overload must leave alone show '!' when set.
std::string Dump(const TDiff& diff, TOverload overload)
{
    // Indexed by the record's kind, so the order of the signs has to follow the values of ckNone,
    // ckAdd, ckDelete and ckModify.
    static const char kinds[] = "=+-~";
    std::string out;
    for (int32_t i = 0; i < diff.Count(); ++i) {
        const TCompareRec rec = diff.Compares(i);
        out += kinds[rec.Kind];
        out += std::to_string(rec.oldIndex1) + "," + std::to_string(rec.oldIndex2);
        const bool chrSet = rec.chr1 || rec.chr2, intSet = rec.int1 || rec.int2;
        if (overload == TOverload::Chr)
            out += std::string(" ") + ItemChar(rec.chr1) + "/" + ItemChar(rec.chr2) + (intSet ? "!" : "");
        else if (overload == TOverload::Int)
            out += std::string(" ") + ItemChar(rec.int1) + "/" + ItemChar(rec.int2) + (chrSet ? "!" : "");
        else if (chrSet || intSet)
            out += " !";
        out += " ";
    }
    const TDiffStats s = diff.DiffStats();
    return out + "| " + std::to_string(s.matches) + " " + std::to_string(s.adds) + " " +
           std::to_string(s.deletes) + " " + std::to_string(s.modifies);
}

// Cuts the " a/a" parts out of an expected dump, because the comparer overload leaves the item
// fields empty: "=0,0 a/a | 1 0 0 0" becomes "=0,0 | 1 0 0 0".
std::string WithoutItems(const std::string& dump)
{
    return QString::fromStdString(dump).remove(QRegularExpression(" ./.")).toStdString();
}

// Checks everything a finished result promises about the two sequences.
void ExpectInvariants(const TDiff& diff, const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                      TOverload overload)
{
    // Each index of both sequences has to turn up in exactly one record; these counters find gaps
    // as well as repeats.
    std::vector<int> seen1(a.size()), seen2(b.size());
    TDiffStats counted;
    int32_t last1 = -1, last2 = -1;
    for (int32_t i = 0; i < diff.Count(); ++i) {
        const TCompareRec rec = diff.Compares(i);
        SCOPED_TRACE(i);
        // An add has no item in sequence 1 and a delete none in sequence 2. The index on the
        // missing side is not checked here, only that the item field is 0.
        const bool has1 = rec.Kind != ckAdd, has2 = rec.Kind != ckDelete;
        if (has1) {
            // Indices must rise strictly from record to record. This is an ASSERT because the
            // index is used for element access just below.
            ASSERT_TRUE(rec.oldIndex1 > last1 && rec.oldIndex1 < int32_t(a.size())) << rec.oldIndex1;
            last1 = rec.oldIndex1;
            ++seen1[size_t(rec.oldIndex1)];
        }
        if (has2) {
            ASSERT_TRUE(rec.oldIndex2 > last2 && rec.oldIndex2 < int32_t(b.size())) << rec.oldIndex2;
            last2 = rec.oldIndex2;
            ++seen2[size_t(rec.oldIndex2)];
        }
        const int32_t item1 = overload == TOverload::Chr ? rec.chr1 : rec.int1;
        const int32_t item2 = overload == TOverload::Chr ? rec.chr2 : rec.int2;
        if (overload != TOverload::Data) {
            EXPECT_EQ(item1, has1 ? a[size_t(rec.oldIndex1)] : 0);
            EXPECT_EQ(item2, has2 ? b[size_t(rec.oldIndex2)] : 0);
        }
        switch (rec.Kind) {
        case ckNone:
            EXPECT_EQ(a[size_t(rec.oldIndex1)], b[size_t(rec.oldIndex2)]);
            ++counted.matches;
            break;
        case ckAdd: ++counted.adds; break;
        case ckDelete: ++counted.deletes; break;
        case ckModify: ++counted.modifies; break;
        }
    }
    for (int n : seen1)
        EXPECT_EQ(n, 1);
    for (int n : seen2)
        EXPECT_EQ(n, 1);
    const TDiffStats s = diff.DiffStats();
    EXPECT_EQ(s.matches, counted.matches);
    EXPECT_EQ(s.adds, counted.adds);
    EXPECT_EQ(s.deletes, counted.deletes);
    EXPECT_EQ(s.modifies, counted.modifies);
}

// Length of the longest common subsequence, computed with a single row. After i rounds, row[j]
// holds the answer for the first i items of a and the first j of b. For "ab" against "xab" the row
// goes from 0 0 0 0 to 0 0 1 1 and then 0 0 1 2, so the result is 2.
int32_t LcsLength(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    std::vector<int32_t> row(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds row[j - 1] as it was before this round overwrote it, which is the value a match
        // has to extend.
        int32_t aboveLeft = 0;
        for (size_t j = 1; j <= b.size(); ++j) {
            const int32_t above = row[j];
            row[j] = a[i - 1] == b[j - 1] ? aboveLeft + 1 : std::max(above, row[j - 1]);
            aboveLeft = above;
        }
    }
    return row[b.size()];
}

// Items are letters counted from 'a', so they fit a char for Dump and one line each for GNU diff.
// The small alphabets used here make equal items frequent.
std::vector<int32_t> RandomSequence(std::mt19937& rng, int alphabet, size_t length)
{
    std::vector<int32_t> items(length);
    for (int32_t& item : items)
        item = 'a' + int32_t(rng() % unsigned(alphabet));
    return items;
}

}  // namespace

TEST(TDiff, EdgeCasesOnEveryOverload)
{
    // Neighbouring adds and deletes are paired into modifies, and the surplus stays as it is: abc
    // against x needs three deletes and one add, which gives one modify and two deletes. The side
    // without an item has index -1.
    struct {
        const char* name;
        std::u16string a, b;
        std::string want;
    } cases[] = {
        {"two empty sequences", u"", u"", "| 0 0 0 0"},
        {"equal sequences", u"abc", u"abc", "=0,0 a/a =1,1 b/b =2,2 c/c | 3 0 0 0"},
        {"sequence 1 empty", u"", u"xyz", "+-1,0 _/x +-1,1 _/y +-1,2 _/z | 0 3 0 0"},
        {"all replaced", u"AB", u"CD", "~0,0 A/C ~1,1 B/D | 0 0 0 2"},
        {"last item deleted", u"abc", u"ab", "=0,0 a/a =1,1 b/b -2,1 c/_ | 2 0 1 0"},
        {"item added in front", u"ab", u"xab", "+-1,0 _/x =0,1 a/a =1,2 b/b | 2 1 0 0"},
        {"three deletes, one add", u"abc", u"x", "~0,0 a/x -1,-1 b/_ -2,-1 c/_ | 0 0 2 1"},
    };
    // One object serves all cases and overloads, so records or counts left over from an earlier
    // run would show up in the next dump.
    TDiff diff;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (TOverload overload : {TOverload::Chr, TOverload::Int, TOverload::Data}) {
            SCOPED_TRACE(int(overload));
            ASSERT_TRUE(Execute(diff, overload, c.a, c.b));
            EXPECT_EQ(Dump(diff, overload), overload == TOverload::Data ? WithoutItems(c.want) : c.want);
            EXPECT_FALSE(diff.Cancelled());
        }
    }
}

TEST(TDiff, EditScriptIsAsShortAsGnuDiffMinimal)
{
    const QString diffTool = QStandardPaths::findExecutable("diff");
    if (diffTool.isEmpty())
        GTEST_SKIP() << "diff is not installed";
    constexpr int Pairs = 2000;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a");
    QDir(dir.path()).mkpath("b");
    std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> pairs;
    std::mt19937 rng(20240611);
    for (int n = 0; n < Pairs; ++n) {
        // Alphabets of 2 to 8 letters and lengths of 0 to 300, so empty sequences can occur too.
        const int alphabet = 2 + int(rng() % 7);
        std::vector<int32_t> a = RandomSequence(rng, alphabet, rng() % 301);
        std::vector<int32_t> b = RandomSequence(rng, alphabet, rng() % 301);
        pairs.emplace_back(std::move(a), std::move(b));
        for (const char* side : {"a", "b"}) {
            QByteArray lines;
            // One item per line turns the line comparison of GNU diff into an item comparison.
            for (int32_t item : side[0] == 'a' ? pairs.back().first : pairs.back().second)
                lines += char(item) + QByteArray("\n");
            WriteAll(dir.filePath(QString("%1/%2").arg(side).arg(n)), lines);
        }
    }
    // One run over both folders: a process per pair costs more than all
    // the comparisons. Each differing pair starts with a "diff " line.
    QProcess gnuDiff;
    gnuDiff.setWorkingDirectory(dir.path());
    gnuDiff.start(diffTool, {"-r", "--minimal", "a", "b"});
    ASSERT_TRUE(gnuDiff.waitForFinished(120000));
    // Starts at 0 because a recursive diff prints nothing about identical files, and no
    // differences is the right count for them.
    std::vector<int32_t> changedLines(Pairs, 0);
    int current = -1;
    for (const QByteArray& line : gnuDiff.readAllStandardOutput().split('\n')) {
        // The number after the last slash is the pair, so a line ending in b/12 selects pair 12.
        // After it only lines starting with < or > count; the positions and the --- separators do
        // not.
        if (line.startsWith("diff "))
            current = line.mid(line.lastIndexOf('/') + 1).toInt();
        else if (current >= 0 && (line.startsWith('<') || line.startsWith('>')))
            ++changedLines[size_t(current)];
    }

    TDiff diff;
    for (int n = 0; n < Pairs; ++n) {
        SCOPED_TRACE(n);
        const auto& [a, b] = pairs[size_t(n)];
        const TOverload overload = TOverload(n % 3);
        const std::u16string ca(a.begin(), a.end()), cb(b.begin(), b.end());
        ASSERT_TRUE(Execute(diff, overload, ca, cb));
        const TDiffStats s = diff.DiffStats();
        // GNU diff shows a modified item as one line removed and one added, so a modify counts
        // twice. One modify and two deletes make four changed lines.
        EXPECT_EQ(s.adds + s.deletes + 2 * s.modifies, changedLines[size_t(n)]);
        // A shortest edit script keeps as many items as possible, so the matches must reach the
        // length of the longest common subsequence.
        EXPECT_EQ(s.matches, LcsLength(a, b));
        ExpectInvariants(diff, a, b, overload);
        // Stops at the first bad pair, since up to 2000 similar failures would bury it.
        if (HasFailure())
            break;
    }
}

TEST(TDiff, CancelFromAHandlerEmptiesTheResult)
{
    TTestContext test;
    TDiff diff;
    auto pump = std::make_unique<TCallbackPump>([&] { diff.Cancel(); });
    // Taken before the pointer is moved away, because the counter is read after the pump has been
    // handed over.
    TCallbackPump& fake = *pump;
    SetCurrentEventPump(std::move(pump));
    std::mt19937 rng(7);
    TVectorData data(RandomSequence(rng, 4, 200), RandomSequence(rng, 4, 200));
    // The pump is reached only once the clock has moved on. Without this the handler would not run
    // and nothing would cancel.
    data.FClock = &test.Clock();

    EXPECT_FALSE(diff.Execute(data, data.Len1(), data.Len2()));
    // One pump and no more: the run has to notice the cancel and stop before it would pump again.
    EXPECT_EQ(fake.FPumps, 1);
    EXPECT_EQ(diff.Count(), 0);
    EXPECT_TRUE(diff.Cancelled());
    EXPECT_EQ(diff.DiffStats().adds + diff.DiffStats().deletes + diff.DiffStats().modifies, 0);
}

TEST(TDiff, PumpsOnlyAfterTwentyMilliseconds)
{
    TTestContext test;
    auto pump = std::make_unique<TCallbackPump>([] {});
    TCallbackPump& fake = *pump;
    SetCurrentEventPump(std::move(pump));
    std::mt19937 rng(8);
    TVectorData data(RandomSequence(rng, 6, 200), RandomSequence(rng, 6, 200));
    TDiff diff;

    // No clock is attached to the comparer yet, so no time passes during this run and no pump is
    // due, however many comparisons it takes.
    ASSERT_TRUE(diff.Execute(data, data.Len1(), data.Len2()));
    EXPECT_EQ(fake.FPumps, 0) << "the clock stood still";

    data.FClock = &test.Clock();
    // Restarted so that the calls of the second run alone equal the milliseconds that pass in it.
    data.FCalls = 0;
    ASSERT_TRUE(diff.Execute(data, data.Len1(), data.Len2()));
    const int64_t elapsedMs = data.FCalls;  // the fake clock moved 1 ms per comparison
    EXPECT_GT(fake.FPumps, 0);
    // With at least 20 ms between pumps, 100 comparisons allow at most 5.
    EXPECT_LE(fake.FPumps, elapsedMs / 20);
}

TEST(TDiff, CancelPostedFromAQtTimer)
{
    TTestContext test;
    // Integers are compared without a comparer object, so nothing here would move a fake clock
    // forward; the run needs real time to reach its first pump.
    test.Context().SetClock(std::make_unique<TSystemClock>());
    // QCoreApplication keeps a reference to argc and uses argv as long as it lives, so both are
    // declared before it.
    int argc = 1;
    char name[] = "test_core";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    TDiff diff;
    // Only queued here. The timer can fire no earlier than the first time events are processed,
    // which happens inside Execute below.
    QTimer::singleShot(0, [&] { diff.Cancel(); });
    // Long enough to run for seconds uncancelled; the first pump comes after
    // 20 ms.
    std::mt19937 rng(9);
    std::vector<int32_t> a(5000), b(5000);
    for (int32_t& item : a)
        item = int32_t(rng() % 1000);
    for (int32_t& item : b)
        item = int32_t(rng() % 1000);

    EXPECT_FALSE(diff.Execute(a.data(), b.data(), 5000, 5000));
    EXPECT_EQ(diff.Count(), 0);
}

TEST(TDiff, NestedExecuteIsRefusedAndTheOuterRunGoesOn)
{
    TTestContext test;
    TDiff diff;
    const std::vector<int32_t> other1 = {1, 2, 3}, other2 = {3, 2, 1};
    std::vector<bool> nestedResults;
    // Calls Execute on the very object that is running. The call has to return false and leave the
    // outer run's records alone.
    SetCurrentEventPump(std::make_unique<TCallbackPump>([&] {
        nestedResults.push_back(diff.Execute(other1.data(), other2.data(), 3, 3));
    }));
    std::mt19937 rng(10);
    TVectorData data(RandomSequence(rng, 3, 200), RandomSequence(rng, 3, 200));
    data.FClock = &test.Clock();

    ASSERT_TRUE(diff.Execute(data, data.Len1(), data.Len2()));
    ASSERT_FALSE(nestedResults.empty());
    EXPECT_EQ(nestedResults, std::vector<bool>(nestedResults.size(), false));
    TDiff reference;
    // The copy has no clock attached, so the reference run does not reach the handler, which is
    // still installed, and shows the result of an undisturbed run.
    TVectorData same(data.FA, data.FB);
    ASSERT_TRUE(reference.Execute(same, same.Len1(), same.Len2()));
    EXPECT_EQ(Dump(diff, TOverload::Data), Dump(reference, TOverload::Data));
    ExpectInvariants(diff, data.FA, data.FB, TOverload::Data);
}

// Emptying the list under the running search would leave its cursor behind
// the records and pair items of the wrong indices.
TEST(TDiff, ClearFromAHandlerCancelsTheRun)
{
    TTestContext test;
    TDiff diff;
    // Clear during a run has to act like a cancel: the outer Execute returns false and the list
    // stays empty.
    SetCurrentEventPump(std::make_unique<TCallbackPump>([&] { diff.Clear(); }));
    std::mt19937 rng(11);
    TVectorData data(RandomSequence(rng, 5, 200), RandomSequence(rng, 5, 200));
    data.FClock = &test.Clock();

    EXPECT_FALSE(diff.Execute(data, data.Len1(), data.Len2()));
    EXPECT_EQ(diff.Count(), 0);
}

TEST(TDiff, ExceptionFromEqualPassesAndTheNextRunWorks)
{
    TDiff diff;
    TVectorData data(Ints(u"abcdefgh"), Ints(u"axcyefzh"));
    // The fifth comparison throws in the middle of the run, and the exception must reach the
    // caller unchanged.
    data.FThrowAt = 5;
    EXPECT_THROW(diff.Execute(data, data.Len1(), data.Len2()), std::runtime_error);

    data.FThrowAt = 0;
    // Uses the same object again: if it still counted as running after the exception, this call
    // would be refused like a nested one.
    ASSERT_TRUE(diff.Execute(data, data.Len1(), data.Len2()));
    // The two texts differ at positions 1, 3 and 6, so three modifies stand between five matches.
    EXPECT_EQ(Dump(diff, TOverload::Data), "=0,0 ~1,1 =2,2 ~3,3 =4,4 =5,5 ~6,6 =7,7 | 5 0 0 3");
}

TEST(TDiff, RefusesWindowsBeyondTheDiagonalRange)
{
    // Never finds a match, so lengths 2 and 1 give one modify for the pair and one delete for the
    // item left over. That last run also shows that the object still works after its refusals.
    struct TNeverEqual : TDiffData {
        bool Equal(int32_t, int32_t) override { return false; }
    } never;
    TDiff diff;
    EXPECT_THROW(diff.Execute(never, TDiff::MaxWindow + 1, 1), EDiffError);
    EXPECT_THROW(diff.Execute(never, 1, TDiff::MaxWindow + 1), EDiffError);
    EXPECT_THROW(diff.Execute(never, -1, 1), EDiffError);
    EXPECT_EQ(diff.Count(), 0);

    ASSERT_TRUE(diff.Execute(never, 2, 1));
    EXPECT_EQ(Dump(diff, TOverload::Data), "~0,0 -1,-1 | 0 0 1 1");
}

TEST(TDiff, ComparesOutsideTheListThrows)
{
    TDiff diff;
    const char16_t text[] = u"ab";
    // Comparing the text with itself gives two records, so index 2 is the first one past the end.
    // The length is passed as 2 to leave out the terminating zero.
    ASSERT_TRUE(diff.Execute(text, text, 2, 2));
    EXPECT_EQ(diff.Compares(1).oldIndex1, 1);
    EXPECT_THROW(diff.Compares(2), std::out_of_range);
    EXPECT_THROW(diff.Compares(-1), std::out_of_range);
}
