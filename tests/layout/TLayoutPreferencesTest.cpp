#include "core/files/TQRXIniFile.h"
#include "layout/TLayoutPreferences.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

TEST(TLayoutPreferences, ReadsTheSettingsAndKeepsWhatIsMissing)
{
    TTestContext test;
    TQRXIniFile& ini = test.Context().Global<TSettingsStores>().User();
    TLayoutPreferences prefs;
    prefs.Read(ini);
    EXPECT_EQ(prefs.TabStops, 100);
    EXPECT_TRUE(prefs.DrawObjects);
    ini.WriteInteger("Preferences", "Tab-stops", 125);
    ini.WriteBool("Preferences", "UnderlineCapitals", true);
    ini.WriteBool("Preferences", "DrawObjects", false);
    prefs.Read(ini);
    EXPECT_EQ(prefs.TabStops, 125);
    EXPECT_TRUE(prefs.UnderlineCapitals);
    EXPECT_FALSE(prefs.DrawObjects);
}

TEST(TLayoutPreferences, DamagedTabDistanceFallsBackToTenMillimetres)
{
    TLayoutPreferences prefs;
    for (int32_t value : {0, -1, INT32_MIN, 10001, INT32_MAX}) {
        prefs.TabStops = value;
        EXPECT_EQ(prefs.EffectiveTabStops(), 100) << value;
    }
    prefs.TabStops = 1;
    EXPECT_EQ(prefs.EffectiveTabStops(), 1);
}

TEST(TLayoutPreferences, CommandClasses)
{
    TLayoutPreferences prefs;
    prefs.ShowIndex = false;
    prefs.ShowNone = true;
    EXPECT_FALSE(prefs.ShowsCommandClass('i'));
    EXPECT_TRUE(prefs.ShowsCommandClass('h'));
    EXPECT_FALSE(prefs.ShowsCommandClass('x'));
    prefs.ShowNone = false;
    EXPECT_TRUE(prefs.ShowsCommandClass('x'));
}
