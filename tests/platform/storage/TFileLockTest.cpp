/*
 * Takes file locks through TFileLock::Acquire, which returns an owning pointer or null. The lock
 * lasts as long as that object, and a second request is refused even within the same process.
 */
#include "platform/storage/TFileLock.h"

#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(TFileLock, SecondLockOnTheSameFileIsRefusedUntilTheFirstGoes)
{
    TTestContext test;
    const QString path = test.TempFolder() + QStringLiteral("/Doc.qrx");
    WriteAll(path, "x");
    auto first = TFileLock::Acquire(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TFileLock::Acquire(path), nullptr);
    first.reset();
    EXPECT_NE(TFileLock::Acquire(path), nullptr);
}

TEST(TFileLock, MissingOrWriteProtectedFileIsNotLocked)
{
    TTestContext test;
    const QString path = test.TempFolder() + QStringLiteral("/Doc.qrx");
    EXPECT_EQ(TFileLock::Acquire(path), nullptr);
    // A failed request must not create the file it was asked to lock.
    EXPECT_FALSE(QFile::exists(path));
    WriteAll(path, "x");
    ::chmod(QFile::encodeName(path).constData(), 0444);
    if (::geteuid() != 0) {  // root may write anyway
        EXPECT_EQ(TFileLock::Acquire(path), nullptr);
    }
}
