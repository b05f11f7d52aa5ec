#include "core/SystemHelpers.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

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
        {"adapter offline", {{"AC", {{"type", "Mains"}, {"online", "0"}}}}, false},
        {"battery discharging, no adapter", {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}}}}, false},
        {"battery full, no adapter", {{"BAT0", {{"type", "Battery"}, {"status", "Full"}}}}, true},
    };
    int32_t round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        const QDir folder(QDir(test.TempFolder()).filePath(QString::number(++round)));
        folder.mkpath(".");
        for (const TSupply& supply : c.supplies)
            AddSupply(folder, supply.name, supply.values);
        EXPECT_EQ(IsOnMainsPower(folder.path()), c.want);
    }
}

TEST(SystemHelpers, UserDisplayNameIsNeverEmpty)
{
    EXPECT_FALSE(GetUserDisplayName().isEmpty());
}
