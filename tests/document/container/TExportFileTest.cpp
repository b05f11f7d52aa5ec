/*
 * Checks that an export reaches its target only as a whole. TExportFile offers a separate path to
 * write to, and WriteExportFile wraps the same idea around a writer callback or ready bytes. The
 * tests compare the target's content and the folder listing after abandoned, failed and successful
 * exports, and after one made through a symbolic link.
 */
#include "document/container/TExportFile.h"

#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <gtest/gtest.h>

namespace {

const QByteArray EarlierBytes = "earlier export\n";

struct TExportFolder {
    explicit TExportFolder(const TTestContext& test) : Folder(test.TempFolder() + QStringLiteral("/out"))
    {
        QDir().mkpath(Folder);
        Target = Folder + QStringLiteral("/out.txt");
        WriteAll(Target, EarlierBytes);
    }
    // QDir::System adds entries that QDir::Files alone passes over, such as dangling links, so
    // they count as leftovers too.
    QStringList Files() const { return QDir(Folder).entryList(QDir::Files | QDir::System, QDir::Name); }

    QString Folder, Target;
};

}  // namespace

// Written, not committed, committed, and a writer that reports failure.
TEST(TExportFile, TargetChangesOnlyOnCommit)
{
    TTestContext test;
    TExportFolder out(test);
    {
        // Leaving the scope without a commit must discard the written file.
        TExportFile file(out.Target);
        // Being in the target's folder keeps both on one file system, as an atomic rename
        // requires.
        EXPECT_EQ(QFileInfo(file.Path()).absolutePath(), out.Folder);
        WriteAll(file.Path(), "half an export");
        EXPECT_EQ(ReadAll(out.Target), EarlierBytes);
    }
    EXPECT_EQ(out.Files(), QStringList{QStringLiteral("out.txt")});
    EXPECT_EQ(ReadAll(out.Target), EarlierBytes);

    // The bytes do reach the device; the returned false alone decides that the target stays as it
    // was.
    EXPECT_FALSE(WriteExportFile(out.Target, [](QIODevice& device) {
        device.write("half an export");
        return false;
    }));
    EXPECT_EQ(out.Files(), QStringList{QStringLiteral("out.txt")});
    EXPECT_EQ(ReadAll(out.Target), EarlierBytes);

    // "new export" is 10 bytes long, so a short write would turn into a reported failure.
    EXPECT_TRUE(WriteExportFile(out.Target, [](QIODevice& device) { return device.write("new export") == 10; }));
    EXPECT_EQ(out.Files(), QStringList{QStringLiteral("out.txt")});
    EXPECT_EQ(ReadAll(out.Target), "new export");
}

// An export to a symbolic link replaces the file the link names, and the
// link stays a link.
TEST(TExportFile, LinkStaysALink)
{
    TTestContext test;
    TExportFolder out(test);
    const QString link = out.Folder + QStringLiteral("/link.txt");
    ASSERT_TRUE(QFile::link(out.Target, link));
    WriteExportFile(link, "through the link");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Reads the target by its own name: had the link been replaced by a plain file, the earlier
    // bytes would still be here.
    EXPECT_EQ(ReadAll(out.Target), "through the link");
}
