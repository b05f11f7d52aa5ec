/*
 * Checks the program's text table through StringTableIds and LoadStr: the order of its IDs, some
 * texts with special characters, and the answer for IDs it lacks.
 */
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(StringTable, IdsAreSortedAndUniqueAndEveryTextIsThere)
{
    const std::vector<int32_t> ids = StringTableIds();
    ASSERT_FALSE(ids.empty());
    // Strictly less, so a duplicate ID fails just as a misplaced one does.
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]) << "at index " << i;
    for (const int32_t id : ids)
        EXPECT_FALSE(LoadStr(id).isEmpty()) << id;
}

TEST(StringTable, TextsKeepTheirSpecialCharacters)
{
    EXPECT_EQ(LoadStr(517), u"You are going to make the actual setting default for all new files.\n"
                            u"Do you want to proceed?"_qs);
    EXPECT_EQ(LoadStr(62), u"{Fb+\\Error: Reference too long\\F}"_qs);
    EXPECT_EQ(LoadStr(96), u"Do you want to overwrite the existing template \"%s\"?"_qs);
    EXPECT_EQ(LoadStr(104), u" (AutoRestore)"_qs);
    EXPECT_EQ(LoadStr(4), u"Header & Footer"_qs);
    EXPECT_EQ(LoadStr(5), u"Print Preview"_qs);
}

TEST(StringTable, UnknownIdGivesEmptyText)
{
    // ID 6 is a gap inside the used range, right after 4 and 5; the others lie at or beyond its
    // edges.
    EXPECT_TRUE(LoadStr(0).isEmpty());
    EXPECT_TRUE(LoadStr(6).isEmpty());
    EXPECT_TRUE(LoadStr(-1).isEmpty());
    EXPECT_TRUE(LoadStr(999999).isEmpty());
}
