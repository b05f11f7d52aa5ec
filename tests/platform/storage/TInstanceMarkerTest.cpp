#include "platform/storage/TInstanceMarker.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The first instance runs alone; one that starts beside it does not, and
// once it has gone the next one runs alone again.
TEST(TInstanceMarker, OnlyAnInstanceWithoutOthersRunsAlone)
{
    QTemporaryDir folder;
    int alone = 0;
    const auto count = [&alone] { ++alone; };
    auto first = TInstanceMarker::Enter(folder.path(), count);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alone, 1);
    auto second = TInstanceMarker::Enter(folder.path(), count);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(alone, 1);
    first.reset();
    second.reset();
    auto third = TInstanceMarker::Enter(folder.path(), count);
    EXPECT_EQ(alone, 2);
}

TEST(TInstanceMarker, UnusableFolderGivesNoMarkerAndNoCleanUp)
{
    bool ran = false;
    EXPECT_EQ(TInstanceMarker::Enter(QStringLiteral("/nonexistent/folder"), [&ran] { ran = true; }), nullptr);
    EXPECT_FALSE(ran);
}
