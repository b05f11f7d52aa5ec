// Round trips through the automation server as a C++ client sees them:
// reading IApplication.Visible, and the bus's own floor, a Peer.Ping
// answered by the server's connection without reaching the program. Calls
// per second are the items per second. The server serves on the main
// thread, as in the program; the benchmarks run as the client on another.
#include "BenchContext.h"

#include "app/automation/TAutomationServer.h"
#include "app/automation/objects/TApplication.h"
#include "app/automation/objects/TTextWindow.h"
#include "app/mainwindow/TMainForm.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

// Neither string needs a lock: main sets the address before the client thread starts, and the
// client thread itself sets the path before it runs the benchmarks.
QString BusAddress;
QString ApplicationPath;

// Blocks for up to 60,000 ms. A failure comes back as an error message, so the caller has to look
// at the reply's type.
QDBusMessage Call(QDBusConnection& c, const QString& path, const QString& interface, const QString& member,
                  const QVariantList& args = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("QRX.Application"), path, interface, member);
    call.setArguments(args);
    return c.call(call, QDBus::Block, 60000);
}

void RunRoundTrips(benchmark::State& state, const QString& path, const QString& interface, const QString& member,
                   const QVariantList& args)
{
    // A name already in use gives back the existing connection, so this is the one main's client
    // thread opened and connecting is not timed.
    QDBusConnection c = QDBusConnection::connectToBus(BusAddress, QStringLiteral("bench-client"));
    for (auto _ : state) {
        const QDBusMessage reply = Call(c, path, interface, member, args);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(qPrintable(reply.errorMessage()));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ApplicationVisibleRead(benchmark::State& state)
{
    RunRoundTrips(state, ApplicationPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                  {QStringLiteral("QRX.IApplication"), QStringLiteral("Visible")});
}
// Real time is what counts: the client thread mostly waits, and its CPU time would miss the
// server's share.
BENCHMARK(BM_ApplicationVisibleRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PeerPing(benchmark::State& state)
{
    RunRoundTrips(state, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"), {});
}
BENCHMARK(BM_PeerPing)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[])
{
    // QApplication reads this when it is constructed, so it has to be set first; the offscreen
    // platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchContext context;
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1")});
    // The daemon prints its address to standard output, so the first line to arrive is the
    // address. Each wait ends after ten seconds.
    if (!daemon.waitForStarted(10000) || !daemon.waitForReadyRead(10000))
        return 1;
    BusAddress = QString::fromUtf8(daemon.readLine()).trimmed();

    TMainForm form;
    form.show();
    TAutomationServer server(QDBusConnection::connectToBus(BusAddress, QStringLiteral("bench-server")));
    server.MakeApplication = [] { return std::make_unique<TApplication>(); };
    server.MakeTextWindow = [] { return std::make_unique<TTextWindow>(nullptr); };
    if (!server.Start())
        return 1;

    benchmark::Initialize(&argc, argv);
    // The blocking calls need the main thread's event loop to answer them, so they cannot be made
    // on that thread.
    std::thread client([&] {
        {
            // The inner scope drops this handle before the connection is closed by name below; an
            // open handle would keep the connection alive.
            QDBusConnection c = QDBusConnection::connectToBus(BusAddress, QStringLiteral("bench-client"));
            ApplicationPath = Call(c, QStringLiteral("/Application"), QStringLiteral("QRX.IClassFactory"),
                                   QStringLiteral("CreateInstance"))
                                  .arguments().value(0).value<QDBusObjectPath>().path();
            benchmark::RunSpecifiedBenchmarks();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-client"));
        // Queued to the main thread, so the quit waits for the event loop even if the client
        // finishes before exec() begins.
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    });
    app.exec();
    // The client is joined before the bus is stopped, so no call is still under way then.
    client.join();
    daemon.terminate();
    daemon.waitForFinished(5000);
    return 0;
}
