/*
 * Checks how untitled documents get their files: CreateNext tries "Document N.qrx" in a folder,
 * creates the first file it can and returns its path, while Folder picks the folder to use. The
 * count goes on from one call to the next, so the order of calls matters within a test.
 */
#include "document/TUntitledNames.h"

#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(TUntitledNames, CountUpForTheRunAndNeverReuseAFreedName)
{
    TTestContext test;
    TUntitledNames names;
    const QString folder = test.TempFolder();
    // Number 2 is taken on disk, so the second call goes from 1 to 3; the last check shows that
    // this file kept its text.
    WriteAll(folder + QStringLiteral("/Document 2.qrx"), "taken");
    EXPECT_EQ(names.CreateNext(folder), folder + QStringLiteral("/Document 1.qrx"));
    EXPECT_EQ(names.CreateNext(folder), folder + QStringLiteral("/Document 3.qrx"));
    // Number 1 is free again, but the count already stands at 3, so the next name is 4.
    QFile::remove(folder + QStringLiteral("/Document 1.qrx"));
    EXPECT_EQ(names.CreateNext(folder), folder + QStringLiteral("/Document 4.qrx"));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/Document 4.qrx")), QByteArray());
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/Document 2.qrx")), QByteArray("taken"));
}

// Names 1 to 1000 all taken: the search goes on instead of giving up.
TEST(TUntitledNames, NoLimitAtAThousand)
{
    TTestContext test;
    const QString folder = test.TempFolder();
    for (int n = 1; n <= 1000; ++n)
        WriteAll(folder + QStringLiteral("/Document %1.qrx").arg(n), "x");
    TUntitledNames names;
    EXPECT_EQ(names.CreateNext(folder), folder + QStringLiteral("/Document 1001.qrx"));
}

TEST(TUntitledNames, UncreatableFileGivesNoName)
{
    TTestContext test;
    TUntitledNames names;
    EXPECT_EQ(names.CreateNext(test.TempFolder() + QStringLiteral("/missing/folder")), QString());
}

TEST(TUntitledNames, FolderFallsBackToTheRecentFileThenTheCurrentFolder)
{
    TTestContext test;
    EXPECT_EQ(TUntitledNames::Folder(QString()), test.TempFolder());
    const QString recentFolder = test.TempFolder() + QStringLiteral("/recent");
    QDir().mkpath(recentFolder);
    // This folder was not made, so the choice falls to the folder of the given file, provided that
    // it exists.
    test.Context().SetTempFolder(test.TempFolder() + QStringLiteral("/gone"));
    EXPECT_EQ(TUntitledNames::Folder(recentFolder + QStringLiteral("/Doc.qrx")), recentFolder);
    EXPECT_EQ(TUntitledNames::Folder(QStringLiteral("/nowhere/Doc.qrx")), QDir::currentPath());
}
