/*
 * Checks that TLayoutPreferences works on the values of a TPreferences object, and what its two
 * derived answers, EffectiveTabStops and ShowsCommandClass, make of them. The first test uses the
 * shared pair of the application context, the others a local pair.
 */
#include "core/TPreferences.h"
#include "layout/TLayoutPreferences.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

// The layout sees a value set in the preferences object at once, and a value
// the layout's users set lands there: there is one holder.
TEST(TLayoutPreferences, FollowsThePreferencesObject)
{
    TTestContext test;
    TLayoutPreferences& layout = test.Context().Global<TLayoutPreferences>();
    TPreferences& preferences = Preferences();
    EXPECT_EQ(layout.TabStops, 100);
    EXPECT_TRUE(layout.UnderlineSpacing);
    EXPECT_TRUE(layout.MadeUpPageNumbers);
    preferences.TabStops = 125;
    preferences.UnderlineCapitals = true;
    preferences.DrawObjects = false;
    preferences.HiddenText = 0x123456;
    EXPECT_EQ(layout.TabStops, 125);
    EXPECT_TRUE(layout.UnderlineCapitals);
    EXPECT_FALSE(layout.DrawObjects);
    EXPECT_EQ(layout.HiddenText, 0x123456u);
    layout.ChapterBk = 0x654321;
    EXPECT_EQ(preferences.ChapterBk, 0x654321u);
}

TEST(TLayoutPreferences, DamagedTabDistanceFallsBackToTenMillimetres)
{
    TPreferences values;
    TLayoutPreferences prefs(values);
    // Zero, negative values and 10001 upwards give way to 100, which is ten millimetres; 1 is
    // still accepted.
    for (int32_t value : {0, -1, INT32_MIN, 10001, INT32_MAX}) {
        prefs.TabStops = value;
        EXPECT_EQ(prefs.EffectiveTabStops(), 100) << value;
    }
    prefs.TabStops = 1;
    EXPECT_EQ(prefs.EffectiveTabStops(), 1);
}

TEST(TLayoutPreferences, CommandClasses)
{
    TPreferences values;
    TLayoutPreferences prefs(values);
    // Class 'i' follows its own switch, ShowIndex. 'x' has none and follows ShowNone, which hides
    // it when true.
    prefs.ShowIndex = false;
    prefs.ShowNone = true;
    EXPECT_FALSE(prefs.ShowsCommandClass('i'));
    EXPECT_TRUE(prefs.ShowsCommandClass('h'));
    EXPECT_FALSE(prefs.ShowsCommandClass('x'));
    prefs.ShowNone = false;
    EXPECT_TRUE(prefs.ShowsCommandClass('x'));
}
