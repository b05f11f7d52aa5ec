/*
 * Checks the list that turns font names into ids and back. A first lookup adds the name and later
 * ones return the same index; the expected ids rely on a fresh TTestContext whose list holds only
 * Times New Roman.
 */
#include "core/format/TFontList.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

TEST(TFontList, IdsAreIndexesThatNeverChange)
{
    TTestContext test;
    TFontList& fonts = FontList();
    EXPECT_EQ(fonts.GetID("Times New Roman"), 0);
    EXPECT_EQ(fonts.GetID(""), -1);
    const int32_t arial = fonts.GetID("Arial");
    EXPECT_EQ(arial, 1);
    EXPECT_EQ(fonts.GetID("Arial"), arial);
    EXPECT_EQ(fonts.GetID("arial"), 2);  // letter case counts
    EXPECT_EQ(fonts.GetName(arial), QStringLiteral("Arial"));
    // An id outside the list gives an empty name.
    EXPECT_EQ(fonts.GetName(-1), QString());
    EXPECT_EQ(fonts.GetName(99), QString());
}

TEST(TFontList, NamesAreCutTo32Characters)
{
    TTestContext test;
    const QString long1 = QString(32, u'x') + "first";
    const QString long2 = QString(32, u'x') + "second";
    const int32_t id = FontList().GetID(long1);
    EXPECT_EQ(FontList().GetID(long2), id);
    EXPECT_EQ(FontList().GetName(id), QString(32, u'x'));
}
