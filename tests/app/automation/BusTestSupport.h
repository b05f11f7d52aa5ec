#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class TAutomationServer;

// A session bus of the test's own: a dbus-daemon started for it, ended
// with it. Optional services folder: the bus starts programs from service
// files there (XDG_DATA_HOME of the daemon).
class TPrivateBus {
public:
    explicit TPrivateBus(const QString& dataHome = QString());
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    bool IsRunning() const { return !FAddress.isEmpty(); }
    QString Address() const { return FAddress; }
    // A connection of this process under a name of its own.
    QDBusConnection Connect(const QString& connectionName) const;
    // The environment of an outside client on this bus.
    QProcessEnvironment ClientEnvironment() const;

private:
    QProcess FDaemon;
    QString FAddress;
};

// Runs client on a thread of its own with a connection of its own to the
// bus, while this thread serves events (the server answers on it). The
// connection is closed when client returns, as a client leaving the bus.
void RunClient(const TPrivateBus& bus, const std::function<void(QDBusConnection& c)>& client);

// A call from a client: the reply, or the error (type ErrorMessage).
QDBusMessage CallOn(QDBusConnection& c, const QString& path, const QString& interface, const QString& member,
                    const QVariantList& args = {});
QVariant GetProperty(QDBusConnection& c, const QString& path, const QString& interface, const QString& name);
QDBusMessage SetProperty(QDBusConnection& c, const QString& path, const QString& interface, const QString& name,
                         const QVariant& value);
// The path a reply carries ("/" for none, "" for an error).
QString PathOf(const QDBusMessage& reply);

// Serves events until done() or the time is up; false on time-out.
bool ServeUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Runs an outside program (gdbus, python3) against the bus, serving
// events meanwhile; its standard output, or "" with the exit code < 0 on
// failure to start.
struct TOutsideRun {
    int exitCode = -1;
    QString out;
    QString err;
};
TOutsideRun RunOutside(const TPrivateBus& bus, const QString& program, const QStringList& args,
                       int timeoutMs = 30000, const QProcessEnvironment* environment = nullptr);

// The automation server on bus under connectionName, making the objects the
// program makes; not started yet.
std::unique_ptr<TAutomationServer> ProgramAutomationServer(const TPrivateBus& bus, const QString& connectionName);
