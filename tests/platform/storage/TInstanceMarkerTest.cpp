#include "platform/storage/TInstanceMarker.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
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

// Each instance has a number of its own, running while it runs; the
// folders a gone instance recorded pass, once, to the next one to enter,
// which never takes that number while its files are still to clear.
TEST(TInstanceMarker, NextStartTakesOverTheRecordOfAGoneInstance)
{
    QTemporaryDir folder;
    auto first = TInstanceMarker::Enter(folder.path(), {});
    auto second = TInstanceMarker::Enter(folder.path(), {});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->Number(), second->Number());
    EXPECT_TRUE(second->IsRunning(first->Number()));
    EXPECT_TRUE(first->IsRunning(first->Number()));
    first->NoteFolder(QStringLiteral("/a"));
    first->NoteFolder(QStringLiteral("/b"));
    first->NoteFolder(QStringLiteral("/a"));
    second->NoteFolder(QStringLiteral("/c"));
    const uint16_t gone = first->Number();
    first.reset();
    EXPECT_FALSE(second->IsRunning(gone));

    auto third = TInstanceMarker::Enter(folder.path(), {});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->LeftOverFolders(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    EXPECT_NE(third->Number(), gone);
    auto fourth = TInstanceMarker::Enter(folder.path(), {});
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->LeftOverFolders(), QStringList());
}

// A marker file of an earlier build goes once nobody holds it.
TEST(TInstanceMarker, UnusedMarkerOfAnEarlierBuildIsRemoved)
{
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("Lectiora-%1.running").arg(::getuid()));
    const int holder = ::open(QFile::encodeName(marker).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    TInstanceMarker::RemoveUnusedMarker(folder.path());
    EXPECT_TRUE(QFile::exists(marker));
    ::close(holder);
    TInstanceMarker::RemoveUnusedMarker(folder.path());
    EXPECT_FALSE(QFile::exists(marker));

    auto running = TInstanceMarker::Enter(folder.path(), {});
    ASSERT_NE(running, nullptr);
    TInstanceMarker::RemoveUnusedMarker(folder.path());
    EXPECT_TRUE(QFile::exists(marker));
}
