/*
 * Checks witness lists in two forms, plain references and blocks: reading and writing them as
 * text, comparing them, and uniting, subtracting and intersecting them. Most lists are built from
 * text by Parsed or Blocks, and results are often compared as text again, so a fault in the parser
 * or the writer can show up in the other tests too. Lookups and set operations share one rule: two
 * references are equivalent when number and attributes agree, bit 0 left aside.
 */
#include "core/witnesses/WitnessLists.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Witness lists written as text, so that a failure shows the whole list.
QString Text(const std::vector<TMs>& list) { return MsArrayToText(list); }
// The text of a block shows its number and letters alone, so tests that care about K1, K2 or Done
// must check those fields themselves.
QString Text(const std::vector<TBlockMs>& list) { return BlockMsArrayToText(list); }

std::vector<TMs> Parsed(QByteArrayView text)
{
    std::vector<TMs> list;
    ParseMsList(text, list);
    return list;
}

std::vector<TBlockMs> Blocks(QByteArrayView text) { return MsArrayToBlockMs(Parsed(text)); }

}  // namespace

TEST(WitnessLists, MsToTextWritesTheAttributeLetters)
{
    // The letters i, v, a, p, c, s, m stand for bits 0 to 6. Attribute 3 is 1 + 2 and gives "iv",
    // 64 gives "m", and 0x82 is bit 7 plus bit 1, of which just "v" is written. Bit 0 alone writes
    // no letter, so {12, 1} reads "12".
    struct {
        const char* name;
        TMs ms;
        QString want;
    } cases[] = {
        {"plain", {12, 1}, "12"},
        {"itself and v", {12, 3}, "12iv"},
        {"m only", {12, 64}, "12m"},
        {"no bit", {12, 0}, "12"},
        {"all letters in bit order", {5, 0x7F}, "5ivapcsm"},
        {"bit 7 has no letter", {5, 0x82}, "5v"},
        {"largest number", {4294967295u, 2}, "4294967295v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MsToText(c.ms), c.want);
        EXPECT_EQ(BlockMsToText(MsToBlockMs(c.ms)), c.want);
    }
}

TEST(WitnessLists, ParseMsList)
{
    // A reference stays open until a terminator. In "1\n2" the line feed does not close it, so the
    // 2 counts as a digit after the number and is passed over. In "4x2vp.9" the x and the 2 are
    // skipped, v and p give 2 + 8, and the full stop ends the reference. Modulo 2147483647,
    // 2147483648 leaves 1 and 4294967294 leaves 0. The NUL case needs its split literal, since
    // "\02" would be a single octal escape, and the length 3, since the text would otherwise end
    // at the NUL.
    struct {
        const char* name;
        QByteArray text;
        QString want;
    } cases[] = {
        {"attribute letter joined", "12v, 3", "12v, 3"},
        {"letter after a blank belongs to nothing", "12 v", "12"},
        {"exact duplicate dropped", "7ai;7ai", "7ia"},
        {"equivalent references both kept", "5v 5iv", "5v, 5iv"},
        {"i alone is the plain witness", "5 5i", "5"},
        {"letters up to the terminator", "4x2vp.9", "4vp, 9"},
        {"digits after the number passed over", "12a3", "12a"},
        {"upper-case letters are not attributes", "3V", "3"},
        {"leading text skipped", "Ms. 8c", "8c"},
        {"terminators", "1\r2;3,4.5 6", "1, 2, 3, 4, 5, 6"},
        {"line feed is no terminator", "1\n2", "1"},
        {"NUL ends a reference", QByteArray("1\0" "2", 3), "1, 2"},
        {"number taken modulo 2^31-1", "2147483648 4294967294", "1, 0"},
        {"long number", "99999999999999999999999", "2081429320"},
        {"nothing", "abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry 99 appears in no expected result, so each case also proves that the parser
        // empties the list before it fills it.
        std::vector<TMs> list = {{99, 1}};
        const int32_t count = ParseMsList(c.text, list);
        EXPECT_EQ(count, int32_t(list.size()));
        EXPECT_EQ(Text(list), c.want);
    }
    // Attribute letters set bits in table order, whatever their order here.
    EXPECT_EQ(Parsed("7ai").front().Attr, 4 | 1);
    // No letter at all yields bit 0, just as a lone i does; that is why "5 5i" above shrinks to
    // one entry.
    EXPECT_EQ(Parsed("7").front().Attr, 1);
}

TEST(WitnessLists, ParseMsTakesExactlyOneReference)
{
    // Both failures, two references and none, must leave these values as they are.
    TMs ms{42, 8};
    EXPECT_FALSE(ParseMs("1, 2", ms));
    EXPECT_FALSE(ParseMs("none", ms));
    EXPECT_EQ(ms.Ms, 42u);
    EXPECT_EQ(ms.Attr, 8);
    EXPECT_TRUE(ParseMs(" 17s ", ms));
    EXPECT_EQ(ms.Ms, 17u);
    EXPECT_EQ(ms.Attr, 32);
}

TEST(WitnessLists, EquivalenceIgnoresOnlyBitZero)
{
    // Without bit 0, attributes 2 and 3 both become 2 and match, while 1 and 3 become 0 and 2 and
    // differ.
    struct {
        const char* name;
        TMs a, b;
        bool same;
    } cases[] = {
        {"plain and iv differ in bit 1", {5, 1}, {5, 3}, false},
        {"v and iv", {5, 2}, {5, 3}, true},
        {"v and a", {5, 2}, {5, 4}, false},
        {"other number", {5, 1}, {6, 1}, false},
        {"bit 0 against nothing", {5, 1}, {5, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSameWitness(c.a, c.b), c.same);
        // Lists of one element carry the pair through lookup and set comparison, which must agree
        // with IsSameWitness; SameMs below is strict and compares bit 0 as well.
        EXPECT_EQ(MsInArray(std::vector<TMs>{c.a}, c.b), c.same);
        EXPECT_EQ(MsInBlockArray(std::vector<TBlockMs>{MsToBlockMs(c.a)}, c.b), c.same);
        EXPECT_EQ(SameMsSets(std::vector<TMs>{c.a}, std::vector<TMs>{c.b}), c.same);
        EXPECT_EQ(SameMs(c.a, c.b), c.a.Ms == c.b.Ms && c.a.Attr == c.b.Attr);
    }
}

TEST(WitnessLists, SetOperationsOnReferences)
{
    struct {
        const char* name;
        // The pointer type selects the form of each operation whose second list holds references;
        // blocks as second list are tried further down.
        void (*operation)(std::vector<TMs>&, std::span<const TMs>);
        QByteArray a, b;
        QString want;
    } cases[] = {
        {"unite keeps a's form", UniteMss, "5", "5i 6", "5, 6"},
        {"unite appends in b's order", UniteMss, "1", "9 3 9v 3i", "1, 9, 3, 9v"},
        {"subtract equivalent", SubtractMss, "5v 6", "5iv", "6"},
        {"subtract keeps other attributes", SubtractMss, "5v 5a 6", "5v", "5a, 6"},
        {"intersect keeps a's order", IntersectMss, "3 2 1", "1 3", "3, 1"},
        {"intersect with nothing", IntersectMss, "3 2", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TMs> a = Parsed(c.a);
        // The span points into the temporary list, which lives until this statement ends.
        c.operation(a, Parsed(c.b));
        EXPECT_EQ(Text(a), c.want);
    }
}

TEST(WitnessLists, SetOperationsOnBlocksKeepBoundsAndMarks)
{
    std::vector<TBlockMs> a = {{5, 1, 10, 20, true}, {6, 2, 30, 40, false}};
    // Block 5 is already there and keeps its K1 and Done. Reference 7 brings neither, so its new
    // block starts with -1, -1 and false.
    UniteBlockMss(a, Parsed("5i 7"));
    ASSERT_EQ(Text(a), QStringLiteral("5, 6v, 7"));
    EXPECT_EQ(a[0].K1, 10);
    EXPECT_TRUE(a[0].Done);
    EXPECT_EQ(a[2].K1, -1);
    EXPECT_EQ(a[2].K2, -1);
    EXPECT_FALSE(a[2].Done);

    const std::vector<TBlockMs> other = {{8, 1, 1, 2, true}};
    UniteBlockMss(a, other);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[3].K2, 2);  // a block is copied whole
    EXPECT_TRUE(a[3].Done);

    // 6iv removes the stored 6v, since 3 and 2 differ in bit 0 alone.
    SubtractBlockMss(a, Blocks("6iv 8"));
    EXPECT_EQ(Text(a), QStringLiteral("5, 7"));
    IntersectBlockMss(a, Parsed("7"));
    EXPECT_EQ(Text(a), QStringLiteral("7"));

    // The list goes from 1, 2, 3 to 1, 3 by subtracting 2, to 3 by intersecting with 3 and 4, and
    // to 3, 5 by the union, which does not add 3 again.
    std::vector<TMs> refs = Parsed("1 2 3");
    SubtractMss(refs, Blocks("2"));
    IntersectMss(refs, Blocks("3 4"));
    UniteMss(refs, Blocks("3i 5"));
    EXPECT_EQ(Text(refs), QStringLiteral("3, 5"));
}

TEST(WitnessLists, FindingInBlocks)
{
    const std::vector<TBlockMs> blocks = {{4, 2, 11, 12, false}, {4, 3, 21, 22, false}, {9, 1, 31, 32, false}};
    int32_t k1 = 0, k2 = 0;
    // The second block has exactly attribute 3, yet the search stops at the first, whose attribute
    // 2 is equivalent.
    EXPECT_TRUE(FindMsInBlockArray(blocks, {4, 3}, k1, k2));
    EXPECT_EQ(k1, 11);  // the first equivalent block
    EXPECT_EQ(k2, 12);
    EXPECT_TRUE(FindBlockMsInBlockArray(blocks, {9, 0, 0, 0, true}, k1, k2));
    EXPECT_EQ(k1, 31);
    // The value 77 shows that a failed search does not write its output.
    k1 = k2 = 77;
    EXPECT_FALSE(FindMsInBlockArray(blocks, {4, 4}, k1, k2));
    EXPECT_EQ(k1, 77);
    EXPECT_TRUE(BlockMsInBlockArray(blocks, {9, 1, 0, 0, false}));
    EXPECT_TRUE(SameBlockMs(blocks[1], {4, 3}));
    EXPECT_FALSE(SameBlockMs(blocks[1], {4, 2}));
}

TEST(WitnessLists, SetComparisons)
{
    EXPECT_TRUE(SameMsSets(Parsed("1 2v"), Parsed("2iv 1")));
    EXPECT_FALSE(SameMsSets(Parsed("1 2"), Parsed("1")));
    EXPECT_FALSE(SameMsSets(Parsed("1 2"), Parsed("1 3")));
    EXPECT_TRUE(SameMsBlockSets(Parsed("1 2v"), Blocks("2v 1i")));
    EXPECT_FALSE(SameMsBlockSets(Parsed("1 2v"), Blocks("1 2a")));
    // The second list is the one that must be contained in the first, so an empty second list
    // passes.
    EXPECT_TRUE(AllMsInArray(Parsed("1 2 3"), Parsed("3i 1")));
    EXPECT_FALSE(AllMsInArray(Parsed("1 2"), Parsed("3")));
    EXPECT_TRUE(AllMsInArray(Parsed("1"), {}));
}

TEST(WitnessLists, ConversionsAndCopies)
{
    const std::vector<TMs> refs = Parsed("3v 4");
    const std::vector<TBlockMs> blocks = MsArrayToBlockMs(refs);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].K1, -1);
    EXPECT_EQ(blocks[0].K2, -1);
    EXPECT_FALSE(blocks[0].Done);
    // The old entry must be gone afterwards, and the returned count is that of the new list.
    std::vector<TMs> back = {{1, 1}};
    EXPECT_EQ(BlockMsArrayToMs(blocks, back), 2);
    EXPECT_EQ(Text(back), QStringLiteral("3v, 4"));
    EXPECT_EQ(Text(CopyMsArray(refs)), Text(refs));
    EXPECT_EQ(Text(CopyBlockMsArray(blocks)), Text(blocks));
    EXPECT_TRUE(MsArrayToBlockMs({}).empty());
}
