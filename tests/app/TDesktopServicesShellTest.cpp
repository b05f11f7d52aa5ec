#include "app/TDesktopServicesShell.h"

#include "app/mainwindow/MainMenus.h"
#include "app/mainwindow/TMainForm.h"
#include "app/startup/ShellGlobals.h"
#include "app/startup/TGuardedApplication.h"
#include "core/files/TQRXIniFile.h"
#include "support/TEnvironmentOverride.h"
#include "support/TLoopbackServer.h"
#include "support/TTestContext.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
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

// An opener that waits, as xdg-open waits for the browser it starts: it
// notes its process and what it was asked to open, lets go of every file
// it inherited but the standard ones, and sleeps.
void WriteWaitingOpener(const QString& folder)
{
    QFile script(folder + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo $$ > \"%1/pid.new\" && mv \"%1/pid.new\" \"%1/pid\"\n"
                                "printf '%s' \"$1\" > \"%1/asked.new\" && mv \"%1/asked.new\" \"%1/asked\"\n"
                                "exec /usr/bin/python3 -c 'import os, time; os.closerange(3, 65536); time.sleep(60)'\n")
                     .arg(folder)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The windowed start as the program makes it, the application first and
// freed last, runs the Help menu's item with a waiting opener on the path
// and closes the main window; then the process ends as main ends it.
[[noreturn]] void RunHelpItemAndEnd(const QString& openerFolder, const char* item)
{
    int argc = 1;
    char name[] = "lectiora";
    char* argv[] = {name, nullptr};
    auto application = std::make_unique<TGuardedApplication>(argc, argv);
    {
        TWindowedStart start;
        const TEnvironmentOverride path("PATH", (openerFolder + u':' + qEnvironmentVariable("PATH")).toUtf8());
        ShellGlobals().HelpFile = QStringLiteral(TEST_BINARY_DIR "/share/lectiora/help/index.html");
        // Help > Update... learns of a newer build from a local service.
        TLoopbackServer updateService;
        updateService.FResponses["/gettime.php?fn=update/qrx32_10u.exe"] = {"200 OK", "text/plain", "2999-01-01"};
        Settings().WriteString(QStringLiteral("Update"), QStringLiteral("Address"), updateService.Url("/"));
        QAction* action = MenuAction(start.Form(), item);
        action->setEnabled(true);
        action->trigger();
        ProcessEventsUntil(30000, [&] { return QFile::exists(openerFolder + QStringLiteral("/asked")); });
        start.Form().close();
    }
    application.reset();
    std::exit(QFile::exists(openerFolder + QStringLiteral("/asked")) ? 0 : 2);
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

// With no program for RTF, File > Export > RTF... told the user to install
// a web browser: a file's message names the type no program was found for.
TEST(TDesktopServicesShell, NotOpenedTextNamesTheTypeOfTheFile)
{
    struct {
        const char* name;
        const char* target;
        QStringList named;
        const char* unsaid;
    } cases[] = {
        {"an exported RTF file", "/tmp/out/edition.rtf", {"/tmp/out/edition.rtf", "RTF", "(.rtf)"}, "web browser"},
        {"a page of the help", "/tmp/help/index.html", {"HTML", "(.html)"}, "web browser"},
        {"a type the desktop does not know", "/tmp/out/matrix.qq7", {"type .qq7"}, "web browser"},
        {"a web address", "https://www.example.org/update", {"https://www.example.org/update", "web browser"}, "type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = TDesktopServicesShell::NotOpenedText(QString::fromUtf8(c.target));
        for (const QString& part : c.named)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(c.unsaid))) << text.toStdString();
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

// After Help > Update..., or Help topics and File > Exit, the program
// aborted: the opener, still waiting for the browser it started, was a
// child of the application, which killed it at its end and reported the
// failure through the application context, gone by then. The program ends
// normally, and the opener goes on.
TEST(TDesktopServicesShell, TheProgramEndsNormallyWhileAnOpenerWaits)
{
    // The program's start as main makes it, in a process of its own: the
    // death test's child, which runs this test again up to its own case. It
    // takes the opener's folder from its parent, who looks after the opener.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir own;
    const QByteArray inherited = qgetenv("LECTIORA_WAITING_OPENER_DIR");
    const bool child = !inherited.isEmpty();
    const QString folder = child ? QString::fromLocal8Bit(inherited) : own.path();
    const TEnvironmentOverride handedOn("LECTIORA_WAITING_OPENER_DIR", folder.toLocal8Bit());
    for (const char* item : {"HelpContents", "HelpInternetUpdate"}) {
        SCOPED_TRACE(item);
        if (!child) {
            for (const char* file : {"pid", "asked"})
                QFile::remove(folder + u'/' + QLatin1String(file));
            WriteWaitingOpener(folder);
        }
        EXPECT_EXIT(RunHelpItemAndEnd(folder, item), testing::ExitedWithCode(0), "");
        if (child)
            continue;
        QFile pidFile(folder + QStringLiteral("/pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        const pid_t opener = pid_t(pidFile.readAll().trimmed().toInt());
        ASSERT_GT(opener, 0);
        EXPECT_EQ(::kill(opener, 0), 0) << "the opener went with the program";
        ::kill(opener, SIGTERM);
    }
}
