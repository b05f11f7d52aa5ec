/*
 * Runs the built program as a real process, kills it after typing, and checks that a second start
 * brings the unsaved text back. TVirtualDisplayRun starts it under xvfb-run and learns its process
 * id and display from files the start script writes; the test then polls those files, the document
 * lock, the window list and the settings through WaitUntil. Both runs share one folder and
 * configuration, which is how the second finds what the first left.
 */
#include "tests/app/AppTestSupport.h"

#include "core/files/PathText.h"
#include "core/files/TQRXIniFile.h"
#include "support/TTestContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

const QString Program = QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
constexpr int WaitMs = 180000;

template <class F>
bool WaitUntil(F condition, int ms = WaitMs)
{
    // Counts only its own sleeps, so a slow condition stretches the limit; 180000 ms means up to
    // 1800 tries, with one last check after the final sleep.
    for (int waited = 0; waited < ms; waited += 100) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

QString ReadTrimmed(const QString& path)
{
    QFile file(path);
    // A file that is not there yet reads as empty, which Pid() turns into 0 and Started() takes as
    // not ready.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The program under its own virtual X server, which xdotool can type into;
// the script leaves the program's process id and the display in files.
class TVirtualDisplayRun {
public:
    TVirtualDisplayRun(const QString& folder, const QString& config, const QStringList& arguments)
        : FPidFile(folder + QStringLiteral("/pid")), FDisplayFile(folder + QStringLiteral("/display")),
          FAuthorityFile(folder + QStringLiteral("/authority"))
    {
        // A second run in the same folder would otherwise read the killed run's process id and
        // display and count as started at once.
        for (const QString& file : {FPidFile, FDisplayFile, FAuthorityFile})
            QFile::remove(file);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform set for the tests, such as offscreen, would keep the window off the virtual
        // display.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/run"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), folder + QStringLiteral("/state"));
        QDir().mkpath(folder + QStringLiteral("/run"));
        FRun.setProcessEnvironment(environment);
        FRun.setWorkingDirectory(folder);
        // sh -c takes Program as $0 and the arguments as "$@". The display is written last, so
        // once it can be read the other two files are complete; wait keeps the shell, and with it
        // the X server, up until the program ends.
        const QString script =
            QStringLiteral("\"$0\" \"$@\" & echo $! > '%1'; echo $XAUTHORITY > '%3'; echo $DISPLAY > '%2'; wait")
                .arg(FPidFile, FDisplayFile, FAuthorityFile);
        FRun.start(QStringLiteral("xvfb-run"), QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                                                           QStringLiteral("-screen 0 1280x900x24"), QStringLiteral("sh"),
                                                           QStringLiteral("-c"), script, Program} +
                                                   arguments);
    }
    ~TVirtualDisplayRun()
    {
        Kill();
        FRun.waitForFinished(WaitMs);
    }
    bool Started() { return WaitUntil([&] { return Pid() > 0 && !Display().isEmpty(); }); }
    qint64 Pid() const { return ReadTrimmed(FPidFile).toLongLong(); }
    QString Display() const { return ReadTrimmed(FDisplayFile); }
    // Runs xdotool on the display; its output.
    QString Tool(const QStringList& arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), Display());
        environment.insert(QStringLiteral("XAUTHORITY"), ReadTrimmed(FAuthorityFile));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(60000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    // The first window whose name matches; empty when none.
    QString WindowNamed(const QString& pattern)
    {
        return Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
            .section(u'\n', 0, 0);
    }
    void Kill()
    {
        // Process id 0 would signal the test's own process group. SIGKILL cannot be caught, so the
        // program gets no chance to save or tidy up.
        if (Pid() > 0)
            ::kill(pid_t(Pid()), SIGKILL);
    }

private:
    QString FPidFile;
    QString FDisplayFile;
    QString FAuthorityFile;
    QProcess FRun;
};

}  // namespace

// Typing, the AutoSave pass, and a kill: the copy holds the typed word and
// the next start opens it again.
TEST(AutoSaveKill, CopyOfKilledProgramIsRestoredAtTheNextStart)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xvfb-run and xdotool";
    TTestContext context;
    const QString folder = context.TempFolder();
    const QString config = folder + QStringLiteral("/config");
    // The smallest interval: a copy at the first pass after a change.
    Settings().WriteBool(QStringLiteral("Preferences"), QStringLiteral("AutoRecover"), true);
    Settings().WriteInteger(QStringLiteral("Preferences"), QStringLiteral("AutoRecoverInterval"), 0);
    const QString document = folder + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), document));
    // QFile::copy carries the sample's permissions over, so a read-only sample would give a
    // read-only document.
    QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner);
    const QString copy = folder + QStringLiteral("/Sample (AutoRestore).qrx");

    {
        TVirtualDisplayRun run(folder, config, {document});
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(WaitUntil([&] { return FileIsLocked(document); }));  // open
        QString window;
        ASSERT_TRUE(WaitUntil([&] { return !(window = run.WindowNamed(QStringLiteral("^Lectiora"))).isEmpty(); }));
        // Typing without a window argument goes to the focused window, so --sync waits until the
        // focus has moved.
        run.Tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        run.Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Novum ")});
        // The copy counts once the settings list it for the next start.
        ASSERT_TRUE(WaitUntil([&] {
            return QFileInfo::exists(copy) && Settings().SectionValueExists(QStringLiteral("AutoRecover"), copy);
        }));
        run.Kill();
    }
    // The word is typed in front of the text's "Gallia", and its trailing space joins the two.
    EXPECT_TRUE(StoredText(copy).contains("Novum Gallia"));
    EXPECT_FALSE(StoredText(document).contains("Novum"));

    // No document is passed, so the copy has to be found through what the first run left.
    TVirtualDisplayRun next(folder, config, {});
    ASSERT_TRUE(next.Started());
    EXPECT_TRUE(WaitUntil([&] { return FileIsLocked(copy); }));  // the copy is open again
}
