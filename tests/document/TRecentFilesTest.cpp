/*
 * Checks the list of recently used files: newest first, ten at most, and one entry for each file
 * however its path is spelled.
 */
#include "document/TRecentFiles.h"

#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(TRecentFiles, NoDuplicatesAndAtMostTen)
{
    TTestContext test;
    const QString folder = test.TempFolder();
    TRecentFiles recent;
    for (int n = 1; n <= 12; ++n)
        recent.Add(folder + QStringLiteral("/D%1.qrx").arg(n));
    // Twelve files are added, so the two oldest, D1 and D2, fall off the end and D3 becomes the
    // last.
    EXPECT_EQ(recent.Items().size(), 10);
    EXPECT_EQ(recent.First(), folder + QStringLiteral("/D12.qrx"));
    EXPECT_EQ(recent.Items().last(), folder + QStringLiteral("/D3.qrx"));

    // The path leads to D5 again. The old entry goes, the new spelling moves to the front, and the
    // size stays at ten.
    recent.Add(folder + QStringLiteral("/sub/../D5.qrx"));
    EXPECT_EQ(recent.Items().size(), 10);
    EXPECT_EQ(recent.Items().count(folder + QStringLiteral("/D5.qrx")), 0);
    EXPECT_EQ(recent.First(), folder + QStringLiteral("/sub/../D5.qrx"));
}

// Linux names that differ in letter case are different files; a symbolic
// link names the file it points to.
TEST(TRecentFiles, CaseCountsAndLinksMeetTheirFile)
{
    TTestContext test;
    const QString folder = test.TempFolder();
    WriteAll(folder + QStringLiteral("/Doc.qrx"), "x");
    QFile::link(folder + QStringLiteral("/Doc.qrx"), folder + QStringLiteral("/Link.qrx"));
    TRecentFiles recent;
    recent.Add(folder + QStringLiteral("/Doc.qrx"));
    recent.Add(folder + QStringLiteral("/DOC.qrx"));
    EXPECT_EQ(recent.Items().size(), 2);
    // The link resolves to Doc.qrx and replaces that entry, while DOC.qrx is another file and
    // stays.
    recent.Add(folder + QStringLiteral("/Link.qrx"));
    EXPECT_EQ(recent.Items(), (QStringList{folder + QStringLiteral("/Link.qrx"), folder + QStringLiteral("/DOC.qrx")}));
}
