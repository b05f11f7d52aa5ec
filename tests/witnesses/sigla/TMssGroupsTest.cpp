/*
 * Checks the dividing of a siglum's witnesses into consecutive groups, each with a percentage, and
 * the rules text made from them. The group object works on the siglum passed to it, so moving a
 * row reorders that siglum at once. Calls act on the current row, which has to be set first.
 */
#include "witnesses/sigla/TMssGroups.h"

#include "core/witnesses/TSiglum.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The factor becomes the closing ">=50%" of the rules text, apart from the groups' own
// percentages.
TSiglum GroupsSiglum(std::initializer_list<TMs> mss, uint8_t want = 50)
{
    TSiglum sig;
    sig.Mss = mss;
    sig.Factor = want;
    return sig;
}

}  // namespace

TEST(TMssGroups, SimpleRulesText)
{
    struct {
        const char* name;
        // New Group at row 2 ends the first group at row 1 and closes the last one as well, both
        // at 100; a spin of -20 on row 3 then gives 100 - 20 = 80. A last group that was never
        // closed is printed without percentage and bracket.
        std::vector<std::pair<int32_t, int32_t>> steps;  // (row, spin delta); delta 0 is New Group
        QByteArray want;
    } cases[] = {
        {"two groups cut after 2 and 4", {{2, 0}, {3, -20}}, "(1,2>=100%),\r\n(3,4>=80%)\r\n>=50%"},
        {"no group stays open", {}, "(1,2,3,4\r\n>=50%"},
        {"new group on the first row does nothing", {{0, 0}}, "(1,2,3,4\r\n>=50%"},
        {"spin to 0 removes the group end", {{2, 0}, {0, -100}}, "(1,2,3,4>=100%)\r\n>=50%"},
        {"spin above 100 stays at 100", {{2, 0}, {3, 5}}, "(1,2>=100%),\r\n(3,4>=100%)\r\n>=50%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglum sig = GroupsSiglum({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
        TMssGroups groups(sig);
        for (const auto& [row, delta] : c.steps) {
            groups.SetCurrent(row);
            if (delta == 0)
                groups.NewGroup();
            else
                groups.Spin(delta);
        }
        EXPECT_EQ(groups.RulesText(), c.want);
    }
}

TEST(TMssGroups, DeletingTheLastGroupEndDisablesTheSpin)
{
    TSiglum sig = GroupsSiglum({{1, 0}, {2, 0}, {3, 0}});
    TMssGroups groups(sig);
    EXPECT_FALSE(groups.SpinEnabled());
    groups.SetCurrent(1);
    groups.NewGroup();
    EXPECT_TRUE(groups.SpinEnabled());
    // Row 0 is the end of the first group and row 2 the end of the second; a row that ends no
    // group has 0.
    EXPECT_EQ(groups.Want(0), 100);
    EXPECT_EQ(groups.Want(2), 100);
    groups.SetCurrent(0);
    groups.DeleteGroup();  // the first group joins the next
    EXPECT_EQ(groups.Want(0), 0);
    EXPECT_TRUE(groups.SpinEnabled());
    // The current row now belongs to the group ending at row 2. Removing that last end leaves no
    // percentage to spin.
    groups.DeleteGroup();
    EXPECT_FALSE(groups.SpinEnabled());
    EXPECT_EQ(groups.RulesText(), "(1,2,3\r\n>=50%");
}

TEST(TMssGroups, UpAndDownReorderTheSiglumItself)
{
    TSiglum sig = GroupsSiglum({{1, 0}, {2, 0}, {3, 0}});
    {
        // The inner scope ends the group object first, so the checks below read what is left in
        // the siglum.
        TMssGroups groups(sig);
        groups.SetCurrent(0);
        groups.MoveUp();  // at the top: nothing
        groups.MoveDown();
        EXPECT_EQ(groups.Current(), 1);
        groups.SetCurrent(2);
        groups.MoveDown();  // at the bottom: nothing
        EXPECT_EQ(groups.Current(), 2);
    }
    // The dialog's Cancel cannot take it back: the list is the siglum's.
    ASSERT_EQ(sig.Mss.size(), 3u);
    EXPECT_EQ(sig.Mss[0].Ms, 2u);
    EXPECT_EQ(sig.Mss[1].Ms, 1u);
    EXPECT_EQ(sig.Mss[2].Ms, 3u);
}

TEST(TMssGroups, RowsNameTheAttributes)
{
    // The second number is a set of bits, each adding its own suffix, except that 1 adds nothing.
    struct {
        TMs ms;
        QString want;
    } cases[] = {
        {{12, 0}, "12"},
        {{12, 1}, "12"},                      // the plain witness
        {{7, 4 | 16}, "7 ac. ic."},           // letters a and c
        {{3, 2 | 8 | 32 | 64}, "3 vl. pc. sl. mg."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMssGroups::RowText(c.ms), c.want);
}

TEST(TMssGroups, GroupsForTheBrackets)
{
    TSiglum sig = GroupsSiglum({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    TMssGroups groups(sig);
    ASSERT_EQ(groups.Groups().size(), 1u);  // one open group over all rows
    EXPECT_EQ(groups.Groups()[0].Last, 4);
    groups.SetCurrent(2);
    groups.NewGroup();
    const auto g = groups.Groups();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].First, 0);
    EXPECT_EQ(g[0].Last, 1);
    EXPECT_EQ(g[1].First, 2);
    EXPECT_EQ(g[1].Last, 4);
    EXPECT_EQ(g[1].Want, 100);
}
