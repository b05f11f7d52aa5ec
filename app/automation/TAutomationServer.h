#pragma once

#include "app/automation/TAutoObjects.h"
#include "app/automation/TAutoValue.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <functional>
#include <memory>

class QDBusServiceWatcher;
class TAutoObject;
class TAutoArgs;
struct TAutoMember;

// The automation server on a bus: owns the names QRX.Application and
// QRX.TextWindow, serves the class objects /Application and /TextWindow
// (QRX.IClassFactory.CreateInstance) and every automation object under its
// path, with its members as methods and properties. Calls are served on
// the main thread between events; a member that asks the user keeps its
// caller waiting until the answer, so clients use a long call timeout.
//
// Each object path in a reply is held for the calling client until it
// calls QRX.IObject.Release or leaves the bus. When the last object made
// by a class object goes, OnLastRelease runs, after the reply is out.
class TAutomationServer : public QDBusVirtualObject {
public:
    using TMaker = std::function<std::unique_ptr<TAutoObject>()>;

    explicit TAutomationServer(QDBusConnection connection);
    ~TAutomationServer() override;

    // Registers the objects and takes the two names; false with the
    // bus's reason when it refuses (another program owns them).
    bool Start(QString* reason = nullptr);

    TAutoObjects& Objects() { return FObjects; }
    QDBusConnection Connection() const { return FConnection; }

    // What the class objects make: an Application and a TextWindow.
    TMaker MakeApplication;
    TMaker MakeTextWindow;
    std::function<void()> OnLastRelease;

    // ---- QDBusVirtualObject ----
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void Dispatch(const QDBusMessage& message);
    void CreateInstance(const QDBusMessage& message, const QString& coClass);
    void CallMember(const QDBusMessage& message, TAutoObject& object);
    void Properties(const QDBusMessage& message, TAutoObject& object);
    const TAutoMember* PropertyOf(const QDBusMessage& message, TAutoObject& object);
    void GetProperty(const QDBusMessage& message, TAutoObject& object);
    void SetProperty(const QDBusMessage& message, TAutoObject& object);
    void GetAllProperties(const QDBusMessage& message, TAutoObject& object);
    QVariant ToBus(const TAutoValue& value, const char* type, const QString& client);
    // Null when the message's arguments do not fit the member (the error is sent).
    std::unique_ptr<TAutoArgs> ArgsOf(const QDBusMessage& message, const TAutoMember& member);
    bool FromBus(const QVariant& value, const QString& type, TAutoValue& out) const;
    void HoldFor(TAutoObject& object, const QString& client);
    void ClientLeft(const QString& client);
    void Reply(const QDBusMessage& message, const QVariantList& values);
    void Fail(const QDBusMessage& message, const QString& name, const QString& text);
    void FailWith(const QDBusMessage& message, std::exception_ptr error);
    void LastCountedRelease();

    QDBusConnection FConnection;
    TAutoObjects FObjects;
    std::unique_ptr<QDBusServiceWatcher> FWatcher;  // clients holding objects
    QStringList FNames;                             // the service names taken
    bool FRegistered = false;
};
