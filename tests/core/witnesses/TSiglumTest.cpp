/*
 * Checks a siglum record: its defaults, its realm filter, the copying of part of its fields, the
 * release of its data and its text for a list box. Sample gives each field a value that differs
 * from the default, so after a copy a field that was carried over can be told from one that was
 * left alone. The remaining tests start from a fresh TSiglum and set just the fields they need.
 */
#include "core/witnesses/TSiglum.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TSiglum Sample()
{
    TSiglum s;
    s.ID = 7;
    s.Txt = QStringLiteral("A b c");
    s.Font1 = 2;
    s.Font2 = 3;
    s.Wide = 15;
    s.Size = 70;
    s.Position = -20;
    s.Flags = 0x5;
    s.Color = 255;
    s.Comments = QStringLiteral("Paris, BnF");
    s.Mss = {{1, 1}, {4, 3}};
    s.Factor = 51;
    s.Srch = 1;
    s.Realms = {2, -3};
    s.Rules = "1 2 >= 1";
    return s;
}

}  // namespace

TEST(TSiglum, DefaultSiglumValues)
{
    EXPECT_EQ(DefaultSiglum.ID, 0u);
    EXPECT_EQ(DefaultSiglum.Txt, QStringLiteral("X"));
    EXPECT_EQ(DefaultSiglum.Font1, -1);
    EXPECT_EQ(DefaultSiglum.Font2, -1);
    // The hexadecimal literal does not fit an int and so is unsigned; the cast turns it into the
    // signed value -2147483647 that the field holds.
    EXPECT_EQ(DefaultSiglum.Wide, int32_t(0x80000001));
    EXPECT_EQ(DefaultSiglum.Size, 60);
    EXPECT_EQ(DefaultSiglum.Position, -30);
    EXPECT_EQ(DefaultSiglum.Flags, 0u);
    EXPECT_EQ(DefaultSiglum.Color, int32_t(0x80000001));
    EXPECT_TRUE(DefaultSiglum.Comments.isEmpty());
    EXPECT_EQ(DefaultSiglum.nMss(), 0);
    EXPECT_EQ(DefaultSiglum.Factor, 100);
    EXPECT_EQ(DefaultSiglum.Srch, 0);
    EXPECT_TRUE(DefaultSiglum.Realms.empty());
    EXPECT_TRUE(DefaultSiglum.Rules.isEmpty());
}

TEST(TSiglum, InRealm)
{
    // One negative entry changes how the whole list is read: {3, -5} admits 4, though 4 is not
    // listed, and refuses just 5. INT32_MIN is tried because negating it to look for an exclusion
    // would overflow.
    struct {
        const char* name;
        std::vector<int32_t> realms;
        int32_t r;
        bool want;
    } cases[] = {
        {"no realms admit all", {}, 4, true},
        {"listed realm", {3, 5}, 5, true},
        {"unlisted realm", {3, 5}, 4, false},
        {"excluded realm", {-3}, 3, false},
        {"realm not excluded", {-3}, 4, true},
        {"an exclusion turns the list into exclusions", {3, -5}, 4, true},
        {"exclusion in a mixed list", {3, -5}, 5, false},
        {"smallest integer has no negation", {-3}, INT32_MIN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglum s;
        s.Realms = c.realms;
        EXPECT_EQ(s.InRealm(c.r), c.want);
    }
}

TEST(TSiglum, AssignFromCopiesLookAndDescriptionOnly)
{
    const TSiglum source = Sample();
    TSiglum target;
    // A number and a witness of its own let the target show whether the copy overwrote them.
    target.ID = 9;
    target.Mss = {{8, 2}};
    target.AssignFrom(source, false);

    EXPECT_EQ(target.Txt, source.Txt);
    EXPECT_EQ(target.Comments, source.Comments);
    EXPECT_EQ(target.Font1, 2);
    EXPECT_EQ(target.Font2, 3);
    EXPECT_EQ(target.Wide, 15);
    EXPECT_EQ(target.Size, 70);
    EXPECT_EQ(target.Position, -20);
    EXPECT_EQ(target.Flags, 0x5u);
    EXPECT_EQ(target.Factor, 51);
    // Not copied: identity, colour, search mark, realms and rules.
    EXPECT_EQ(target.ID, 9u);
    EXPECT_EQ(target.Color, int32_t(0x80000001));
    EXPECT_EQ(target.Srch, 0);
    EXPECT_TRUE(target.Realms.empty());
    EXPECT_TRUE(target.Rules.isEmpty());
    // Without the witnesses the own list stays.
    ASSERT_EQ(target.nMss(), 1);
    EXPECT_EQ(target.Mss[0].Ms, 8u);

    // The two witnesses replace the target's single one; appending would give three.
    target.AssignFrom(source, true);
    ASSERT_EQ(target.nMss(), 2);
    EXPECT_EQ(target.Mss[1].Ms, 4u);
    EXPECT_EQ(target.Mss[1].Attr, 3);
}

TEST(TSiglum, FinalizeReleasesTheOwnedData)
{
    TSiglum s = Sample();
    s.Finalize();
    EXPECT_TRUE(s.Txt.isEmpty());
    EXPECT_TRUE(s.Comments.isEmpty());
    EXPECT_TRUE(s.Realms.empty());
    EXPECT_TRUE(s.Rules.isEmpty());
    EXPECT_EQ(s.nMss(), 0);
}

TEST(TSiglum, ListBoxTextDropsSpaces)
{
    TSiglum s;
    // Blanks at the start, in the middle and doubled, and at the end all go.
    s.Txt = QStringLiteral(" A b  c ");
    EXPECT_EQ(s.ListBoxText(), QStringLiteral("Abc"));
}
