/*
 * Starts a dbus-daemon for a test and drives clients against it, on a thread or as an outside
 * program. The server under test answers from the event loop of the test thread, so whatever waits
 * for a reply must wait elsewhere; ServeUntil keeps the events going meanwhile, and both RunClient
 * and RunOutside are built on it. The call helpers block, and are meant for the function that
 * RunClient runs.
 */
#include "BusTestSupport.h"

#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TTextWindow.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

constexpr int CallTimeoutMs = 60000;  // members may wait for the user; tests answer at once

}  // namespace

TPrivateBus::TPrivateBus(const QString& dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!dataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    FDaemon.setProcessEnvironment(environment);
    // With --nofork the daemon stays the process that QProcess knows, so the destructor can end
    // it. With --print-address=1 it writes its address to standard output, where it is read below.
    FDaemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!FDaemon.waitForStarted(10000))
        return;
    QElapsedTimer clock;
    clock.start();
    // Waits for a complete line, in steps of 100 ms for up to 10 s. If the daemon prints nothing,
    // FAddress stays empty and IsRunning() is false. The line break must be trimmed, or it would
    // be part of the address.
    while (!FDaemon.canReadLine() && clock.elapsed() < 10000)
        FDaemon.waitForReadyRead(100);
    FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
}

TPrivateBus::~TPrivateBus()
{
    // Asks first and kills after 5 s; the last wait collects the killed process before QProcess is
    // destroyed.
    FDaemon.terminate();
    if (!FDaemon.waitForFinished(5000))
        FDaemon.kill();
    FDaemon.waitForFinished(5000);
}

// Qt keeps connections by name and returns the existing one when a name is used again, whatever
// the address. A name must therefore be disconnected before it is reused.
QDBusConnection TPrivateBus::Connect(const QString& connectionName) const
{
    return QDBusConnection::connectToBus(FAddress, connectionName);
}

QProcessEnvironment TPrivateBus::ClientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program to this bus instead of the user's own session bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FAddress);
    return environment;
}

bool ServeUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is asked before the clock, so one that already holds gives true without an
    // event being served.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Returns as soon as no event is pending, so the short sleep keeps the loop from using a
        // whole processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void RunClient(const TPrivateBus& bus, const std::function<void(QDBusConnection& c)>& client)
{
    // Gives each client a connection name of its own, as Connect() needs.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("qrx-test-client-%1").arg(++counter);
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        {
            // The inner block ends c before the disconnect: a QDBusConnection that is still around
            // would keep the connection open, and the server would not see the client leave.
            QDBusConnection c = bus.Connect(name);
            client(c);
        }
        QDBusConnection::disconnectFromBus(name);
        finished = true;
    });
    // The outcome is not looked at, since the thread uses variables of this function and has to be
    // joined in either case.
    ServeUntil([&] { return finished.load(); }, 120000);
    worker.join();
}

QDBusMessage CallOn(QDBusConnection& c, const QString& path, const QString& interface, const QString& member,
                    const QVariantList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("QRX.Application"), path, interface, member);
    call.setArguments(args);
    // Blocks without running an event loop. Called on the thread that serves the server, it would
    // wait for a reply that cannot come until the time is up.
    return c.call(call, QDBus::Block, CallTimeoutMs);
}

QVariant GetProperty(QDBusConnection& c, const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = CallOn(c, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                      QStringLiteral("Get"), {interface, name});
    // An error becomes an invalid QVariant, which a caller can tell from an empty value by
    // isValid().
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

QDBusMessage SetProperty(QDBusConnection& c, const QString& path, const QString& interface, const QString& name,
                         const QVariant& value)
{
    // Set expects its value wrapped in a variant; a bare value would go out under its own type and
    // not match the signature.
    return CallOn(c, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                  {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

QString PathOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().at(0).value<QDBusObjectPath>().path();
}

TOutsideRun RunOutside(const TPrivateBus& bus, const QString& program, const QStringList& args, int timeoutMs,
                       const QProcessEnvironment* environment)
{
    TOutsideRun run;
    QProcess process;
    // A given environment replaces the client environment as a whole, so it must itself hold the
    // bus address if the program needs it.
    process.setProcessEnvironment(environment != nullptr ? *environment : bus.ClientEnvironment());
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return run;
    const bool ended = ServeUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    // On time-out the output so far is dropped and the exit code stays -1. A crash also gives -1,
    // but keeps its output.
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

std::unique_ptr<TAutomationServer> ProgramAutomationServer(const TPrivateBus& bus, const QString& connectionName)
{
    auto server = std::make_unique<TAutomationServer>(bus.Connect(connectionName));
    // The server calls these for CreateInstance. The text window is made with nullptr, so it
    // belongs to no window.
    server->MakeApplication = [] { return std::make_unique<TApplication>(); };
    server->MakeTextWindow = [] { return std::make_unique<TTextWindow>(nullptr); };
    return server;
}
