/*
 * Drives the automation server from separate Python processes over a private session bus and
 * checks how long objects and the program live. The first test hosts the server inside the test
 * process, so it can count objects and releases directly. The others run the real program, once
 * started by the bus and twice by the test, and judge it by the script's printed lines and by
 * whether its process is still there. Each script prints its findings in a fixed order, and the
 * test compares them line by line.
 */
#include "BusTestSupport.h"
#include "tests/app/AppTestSupport.h"

#include "app/automation/TAutoObject.h"
#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/TWindowedShell.h"
#include "app/TWindowedPartEnvironment.h"
#include "app/mainwindow/TMainForm.h"
#include "app/mainwindow/TMainFormHost.h"
#include "document/TDateien.h"
#include "editor/toolwindows/TWindowHost.h"
#include "support/TTestContext.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

// Outside clients: Python scripts through python3-dbus, and the program
// itself started by the bus.

namespace {

QString ProgramPath()
{
    return QStringLiteral(TEST_BINARY_DIR "/app/lectiora");
}

// Signal 0 delivers nothing and only asks whether the process can be signalled. One that has ended
// but has not been reaped by its parent still counts as existing.
bool ProcessExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

// With -c, Python hands the further arguments to the script from sys.argv[1] on, which is where
// the scripts read the file's path.
TOutsideRun Python(const TPrivateBus& bus, const QString& script, const QStringList& args = {})
{
    // The system's interpreter: python3-dbus is installed for it, whatever
    // else comes first on the path.
    return RunOutside(bus, QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args, 120000);
}

// Creates an Application, opens the file twice, closes the document through
// a kept Document object and uses it afterwards; then dies without a word.
const char* LifetimeScript = R"(
import os, signal, sys, dbus
bus = dbus.SessionBus()
factory = bus.get_object('QRX.Application', '/Application')
app_path = factory.CreateInstance(dbus_interface='QRX.IClassFactory', timeout=120)
app = dbus.Interface(bus.get_object('QRX.Application', app_path), 'QRX.IApplication')
first = app.OpenFile(sys.argv[1], timeout=120)
again = app.OpenFile(sys.argv[1], timeout=120)
doc = bus.get_object('QRX.Application', first)
props = dbus.Interface(doc, 'org.freedesktop.DBus.Properties')
print('same' if first == again else 'different', first)
print('name', props.Get('QRX.IDocument', 'FileName'))
doc.Close(dbus_interface='QRX.IDocument', timeout=120)
doc.Save(dbus_interface='QRX.IDocument', timeout=120)
print('after close', repr(str(props.Get('QRX.IDocument', 'FileName'))))
try:
    doc.Reprint(dbus_interface='QRX.IDocument')
except dbus.exceptions.DBusException as e:
    print('error', e.get_dbus_name())
app.OpenFile(sys.argv[1], timeout=120)
sys.stdout.flush()
os.kill(os.getpid(), signal.SIGKILL)
)";

// FContext is a member, so it is built before SetUp runs and asks for the application.
class AutomationProcess : public testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    TTestContext FContext;
};

}  // namespace

TEST_F(AutomationProcess, APythonClientSeesObjectsLiveAndDieWithItsHolds)
{
    TPrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    // The server works in this process, so the shell, the part environment and the window host are
    // installed here by hand, before the main form is made.
    SetDateiShell(std::make_unique<TWindowedShell>());
    TPartEnvironment::Install(std::make_unique<TWindowedPartEnvironment>());
    TWindowHost::Install(&MainFormHost());
    auto form = std::make_unique<TMainForm>();
    form->show();
    const QString file = FContext.TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), file));
    // QFile::copy carries the permissions over, so a read-only sample would leave a read-only
    // copy.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The inner block ends the server before its bus connection is dropped by name and before
        // the form is taken down.
        TAutomationServer server(bus.Connect(QStringLiteral("qrx-python-server")));
        server.MakeApplication = [] { return std::make_unique<TApplication>(); };
        server.MakeTextWindow = [] { return std::make_unique<TTextWindow>(nullptr); };
        int lastReleases = 0;
        server.OnLastRelease = [&] { ++lastReleases; };
        ASSERT_TRUE(server.Start());
        const TOutsideRun run = Python(bus, QLatin1String(LifetimeScript), {file});
        EXPECT_NE(run.exitCode, 0);  // killed
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // SIGKILL gives Python no chance to write out its buffer; the four lines arrive because
        // the script flushes before it kills itself.
        ASSERT_EQ(lines.size(), 4) << run.out.toStdString() << run.err.toStdString();
        // Opening the same file twice must give the same object path, not a second document
        // object.
        EXPECT_EQ(lines[0], QStringLiteral("same /Document/1"));
        EXPECT_EQ(lines[1], QStringLiteral("name ") + file);
        // The client's kept object outlives its document: Save on it must raise no error, which
        // would have ended the script before this line, and the file name reads as empty.
        EXPECT_EQ(lines[2], QStringLiteral("after close ''"));
        EXPECT_EQ(lines[3], QStringLiteral("error org.freedesktop.DBus.Error.UnknownMethod"));
        // The killed client's Application and Document go with it; the last
        // release is announced on the next turn of the event loop.
        EXPECT_TRUE(ServeUntil([&] { return server.Objects().Count() == 0 && lastReleases > 0; }));
        // The wait above ends at the first release; this checks that there was exactly one,
        // although the script held several objects.
        EXPECT_EQ(lastReleases, 1);
        EXPECT_EQ(Dateien().Count(), 1);  // reopened by the last OpenFile
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("qrx-python-server"));
    TearDownMainForm(form);
}

// Registered for the user, the program is started by the bus for the
// first client in its automation start, and ends when that client lets go.
TEST_F(AutomationProcess, TheBusStartsTheProgramAndTheLastReleaseEndsIt)
{
    // The registration goes to a data folder of the test's own, not the user's, and the bus below
    // is given the same folder to find it in.
    QTemporaryDir dataHome;
    QProcess reg;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    reg.setProcessEnvironment(environment);
    reg.start(ProgramPath(), {QStringLiteral("-RegServerPerUser")});
    ASSERT_TRUE(reg.waitForFinished(60000));
    ASSERT_EQ(reg.exitCode(), 0);
    TPrivateBus bus(dataHome.path());
    ASSERT_TRUE(bus.IsRunning());
    // Nothing has started the program yet: asking for the name makes the bus do so. The script
    // asks for the process id before Release, as the name may have no owner afterwards.
    const TOutsideRun run = Python(bus, QStringLiteral(R"(
import dbus
bus = dbus.SessionBus()
factory = bus.get_object('QRX.Application', '/Application')
path = factory.CreateInstance(dbus_interface='QRX.IClassFactory', timeout=120)
driver = bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus')
print(driver.GetConnectionUnixProcessID('QRX.Application', dbus_interface='org.freedesktop.DBus'))
app = bus.get_object('QRX.Application', path)
print(path, bool(app.Get('QRX.IApplication', 'Visible', dbus_interface='org.freedesktop.DBus.Properties')))
app.Release(dbus_interface='QRX.IObject')
)"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    // Text that is no number gives 0, and kill with 0 asks about the test's own process group,
    // which exists; the wait below would then fail, not pass by mistake.
    const qint64 pid = lines[0].toLongLong();
    EXPECT_EQ(lines[1], QStringLiteral("/Application/1 True"));
    // The program is the bus's child, not a QProcess of the test, so its end can only be seen by
    // asking for the process id.
    EXPECT_TRUE(ServeUntil([&] { return !ProcessExists(pid); }, 60000)) << "the server kept running";
}

// Started by the user, the program serves too, and a release leaves it
// running.
TEST_F(AutomationProcess, AnInteractiveStartOutlivesItsClients)
{
    TPrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    QProcess program;
    // The bus's client environment brings the program and the script together on the private bus.
    program.setProcessEnvironment(bus.ClientEnvironment());
    program.start(ProgramPath(), {});
    // Started does not yet mean serving, so the script looks for the bus name up to 600 times, 0.1
    // seconds apart, about a minute in all.
    ASSERT_TRUE(program.waitForStarted(10000));
    const char* script = R"(
import dbus, time
bus = dbus.SessionBus()
for _ in range(600):
    if bus.name_has_owner('QRX.Application'):
        break
    time.sleep(0.1)
factory = bus.get_object('QRX.Application', '/Application')
path = factory.CreateInstance(dbus_interface='QRX.IClassFactory', timeout=120)
bus.get_object('QRX.Application', path).Release(dbus_interface='QRX.IObject')
print(factory.CreateInstance(dbus_interface='QRX.IClassFactory', timeout=120))
)";
    const TOutsideRun run = Python(bus, QLatin1String(script));
    // The second object is made after the first was released, which shows the program still
    // serves; its number is 2 because the released 1 is not used again.
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("/Application/2")) << run.err.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(10000);
}

// Quit answers the client, closes the documents and ends the program with
// status 0.
TEST_F(AutomationProcess, QuitEndsTheProgramAfterItsReply)
{
    TPrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    const QString file = FContext.TempFolder() + QStringLiteral("/Sample.qrx");
    ASSERT_TRUE(QFile::copy(SamplePath(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QProcess program;
    program.setProcessEnvironment(bus.ClientEnvironment());
    program.start(ProgramPath(), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const char* script = R"(
import sys, time, dbus
bus = dbus.SessionBus()
for _ in range(600):
    if bus.name_has_owner('QRX.Application'):
        break
    time.sleep(0.1)
factory = bus.get_object('QRX.Application', '/Application')
path = factory.CreateInstance(dbus_interface='QRX.IClassFactory', timeout=120)
app = dbus.Interface(bus.get_object('QRX.Application', path), 'QRX.IApplication')
print(app.OpenFile(sys.argv[1], timeout=120))
app.Quit(timeout=120)
print('quit')
)";
    const TOutsideRun run = Python(bus, QLatin1String(script), {file});
    // The script reaches its last print only if Quit was answered, as a missing reply would raise
    // an error there.
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts), QStringList({"/Document/1", "quit"})) << run.err.toStdString();
    EXPECT_TRUE(ServeUntil([&] { return program.state() == QProcess::NotRunning; }, 60000)) << "the program kept running";
    // A program that hangs is killed so that none is left behind; its exit status is then
    // CrashExit, so the check below fails too.
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(10000);
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
