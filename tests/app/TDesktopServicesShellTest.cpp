#include "app/TDesktopServicesShell.h"

#include "support/TEnvironmentOverride.h"
#include "support/TTestContext.h"
#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A desktop opener of our own, first on the search path, that ends with
// the given exit code after writing what it was asked to open.
void WriteDesktopOpener(const QString& folder, int exitCode)
{
    QFile script(folder + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1/asked\"\nexit %2\n")
                     .arg(folder)
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Events processed until the condition holds, at most ms milliseconds: the
// opener runs on its own and its end comes through the event loop.
void ProcessEventsUntil(int ms, const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

// Help topics with no browser installed showed nothing: the desktop's
// opener started, found no program and ended with an error nobody read.
TEST(TDesktopServicesShell, AnOpenerThatFindsNoProgramIsReported)
{
    EnsureApplication();
    TTestContext context;
    const QString bin = context.TempFolder() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const TEnvironmentOverride path("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toUtf8());
    const QString page = context.TempFolder() + QStringLiteral("/index.html");
    QFile(page).open(QIODevice::WriteOnly);

    for (const int exitCode : {3, 0}) {
        SCOPED_TRACE(exitCode);
        QFile::remove(bin + QStringLiteral("/asked"));
        context.UI().FBoxes.clear();
        WriteDesktopOpener(bin, exitCode);
        TDesktopServicesShell shell;
        EXPECT_TRUE(shell.Open(page));
        ProcessEventsUntil(10000, [&] { return QFile::exists(bin + QStringLiteral("/asked")); });
        if (exitCode == 0)
            ProcessEventsUntil(500, [] { return false; });  // time to report what it must not
        else
            ProcessEventsUntil(10000, [&] { return !context.UI().FBoxes.empty(); });
        QFile asked(bin + QStringLiteral("/asked"));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(asked.readAll()), page);
        if (exitCode == 0) {
            EXPECT_TRUE(context.UI().FBoxes.empty());
        } else {
            ASSERT_EQ(context.UI().FBoxes.size(), 1u);
            EXPECT_EQ(context.UI().FBoxes[0].text, TDesktopServicesShell::NotOpenedText(page));
        }
    }
}

TEST(TDesktopServicesShell, AMissingFileIsNotHandedOn)
{
    EnsureApplication();
    TTestContext context;
    TDesktopServicesShell shell;
    EXPECT_FALSE(shell.Open(context.TempFolder() + QStringLiteral("/missing.html")));
    EXPECT_FALSE(shell.Open(QString()));
}
