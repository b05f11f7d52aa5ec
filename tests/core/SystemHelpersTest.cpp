/*
 * Checks mains detection, opening through the shell and the user's display name, using temp
 * folders and the test context's fake shell. For mains detection a table describes the power
 * supplies, AddSupply lays them out as folders of small value files, and IsOnMainsPower is given
 * the parent folder. The TTestContext has to exist before its temp folder or its shell is used.
 */
#include "core/SystemHelpers.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The line feed added to each value makes the files end as the kernel's own power supply files do,
// so the reader has to cope with it.
void AddSupply(const QDir& folder, const QString& name, const QList<QPair<QString, QByteArray>>& values)
{
    folder.mkpath(name);
    for (const auto& [file, value] : values)
        WriteAll(folder.filePath(name + u'/' + file), value + '\n');
}

}  // namespace

TEST(SystemHelpers, MainsPowerFromPowerSupplies)
{
    struct TSupply { QString name; QList<QPair<QString, QByteArray>> values; };
    struct { const char* name; QList<TSupply> supplies; bool want; } cases[] = {
        {"no supplies (desktop)", {}, true},
        {"adapter online", {{"AC", {{"type", "Mains"}, {"online", "1"}}},
                            {"BAT0", {{"type", "Battery"}, {"status", "Charging"}}}}, true},
        {"adapter offline", {{"AC", {{"type", "Mains"}, {"online", "0"}}},
                             {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}}, false},
        // Without a battery of its own the machine runs on mains, whatever
        // a stale adapter entry says.
        {"adapter offline, no battery", {{"AC", {{"type", "Mains"}, {"online", "0"}}}}, true},
        {"battery discharging, no adapter", {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}}, false},
        // Only an online supply means mains; a full battery says nothing.
        {"battery full, no adapter", {{"BAT0", {{"type", "Battery"}, {"status", "Full"}}}}, false},
    };
    int32_t round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        const QDir folder(QDir(test.TempFolder()).filePath(QString::number(++round)));
        // Creates the folder even for the case without supplies. Without this the desktop case
        // would ask about a missing folder, which the next test expects to count as not on mains.
        folder.mkpath(".");
        for (const TSupply& supply : c.supplies)
            AddSupply(folder, supply.name, supply.values);
        EXPECT_EQ(IsOnMainsPower(folder.path()), c.want);
    }
}

TEST(SystemHelpers, UnreadablePowerStatusIsNotMains)
{
    TTestContext test;
    EXPECT_FALSE(IsOnMainsPower(test.TempFolder() + u"/missing"_qs));
}

TEST(SystemHelpers, ShellOpenGoesThroughTheContextsShell)
{
    TTestContext test;
    EXPECT_TRUE(ShellOpen(u"https://example.org/a b"_qs));
    // The refused path is still expected in FOpened below: the fake notes what it was asked to
    // open, whatever it answers.
    test.Shell().FSucceeds = false;
    EXPECT_FALSE(ShellOpen(u"/tmp/x.pdf"_qs));
    EXPECT_EQ(test.Shell().FOpened, (QStringList{u"https://example.org/a b"_qs, u"/tmp/x.pdf"_qs}));
}

TEST(SystemHelpers, UserDisplayNameIsNeverEmpty)
{
    EXPECT_FALSE(GetUserDisplayName().isEmpty());
}
