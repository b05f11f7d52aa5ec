/*
 * Checks that each new temp name is unique and already belongs to an empty file in the test's temp
 * folder.
 */
#include "core/TempFiles.h"
#include "support/TTestContext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(TempFiles, NewTempFileNameCreatesEmptyQrxFileInTempFolder)
{
    TTestContext test;
    const QString first = NewTempFileName();
    const QString second = NewTempFileName();
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        // Compared with the canonical path, because the temp folder may be reached through a
        // symbolic link that the returned name has resolved.
        EXPECT_EQ(info.absolutePath(), QDir(test.TempFolder()).canonicalPath());
        EXPECT_TRUE(QRegularExpression("^QRX[0-9A-F]+\\.TMP$").match(info.fileName()).hasMatch())
            << info.fileName().toStdString();
    }
}
