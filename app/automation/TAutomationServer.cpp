/*
 * Serves the automation objects on D-Bus through one virtual object that receives the messages for
 * the whole path tree. handleMessage opens a call in the object list, Dispatch sends the message
 * to a class object, to the properties interface, to Release or to a member, and an exception on
 * the way becomes an error reply. Arguments pass through FromBus before the member runs and
 * results through ToBus after it. ToBus also records the client as holder of an object it is
 * given, and the service watcher drops those holds when the client leaves the bus. Start must
 * succeed before clients can reach the objects by name.
 */
#include "app/automation/TAutomationServer.h"

#include "app/automation/AutomationErrors.h"
#include "app/automation/AutomationIntrospection.h"
#include "app/automation/TAutoObject.h"
#include "app/automation/TClientCall.h"
#include "platform/Errors.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>
#include <functional>

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString IntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString PeerInterface = QStringLiteral("org.freedesktop.DBus.Peer");
const QString UnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString UnknownObject = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
const QString UnknownInterface = QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
const QString UnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
const QString PropertyReadOnly = QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly");
const QString InvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
// An object path may not be empty on D-Bus, so the root path also stands for no object in
// arguments and results.
const QString NoObject = QStringLiteral("/");

// The order matters: CreateInstance takes the first entry for MakeApplication and the other for
// MakeTextWindow. Start also claims a bus name for each entry.
const QStringList ClassObjects = {QStringLiteral("Application"), QStringLiteral("TextWindow")};

// GetWithParam is left out: the Properties interface has no place for a parameter, so CallMember
// serves such a member as a method.
bool IsProperty(const TAutoMember& m)
{
    return m.Kind == TAutoKind::Get || m.Kind == TAutoKind::GetSet;
}

// The signatures a member accepts: all its parameters, or fewer when the
// ones left out are optional.
QStringList AcceptedSignatures(const TAutoMember& m)
{
    // For "i Count, [b Select]" the loop adds "i" when it meets the optional parameter, and "ib"
    // follows at the end. The last entry is thus the full signature, which ArgsOf quotes in its
    // error.
    const QList<TAutoParam> params = AutoParams(m.In);
    QStringList accepted;
    QString signature;
    for (const TAutoParam& p : params) {
        if (p.Optional)
            accepted.append(signature);
        signature += p.Type;
    }
    accepted.append(signature);
    return accepted;
}

QString BusInterfaceName(const TAutoInterface& i)
{
    return QLatin1String(AutoBusPrefix) + QLatin1String(i.Name);
}

// A member runs as a client's call (TClientCall): an error it would have
// told the window in a box is the client's failure. A silent abort after
// an error or a warning fails with its text.
TAutoValue CallAsAutomationClient(const std::function<TAutoValue()>& member)
{
    TClientCall call;
    TAutoValue result;
    try {
        result = member();
    } catch (const ESilentAbort&) {
        // If this raises the reported text, that error replaces the abort; otherwise the abort
        // itself goes on to the caller.
        call.RaiseReported(true);
        throw;
    }
    // A member can return normally although it reported an error on the way, so the report is
    // checked here as well, before the result is used.
    call.RaiseReported();
    return result;
}

}  // namespace

TAutomationServer::TAutomationServer(QDBusConnection connection) : FConnection(std::move(connection))
{
    // The list only tells that the last counted object ended; LastCountedRelease passes it on
    // later, from the event loop.
    FObjects.OnLastCountedRelease = [this] { LastCountedRelease(); };
    FWatcher = std::make_unique<QDBusServiceWatcher>();
    FWatcher->setConnection(FConnection);
    FWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(FWatcher.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                     [this](const QString& client) { ClientLeft(client); });
}

// The names go first, so no new client reaches objects that are ending.
TAutomationServer::~TAutomationServer()
{
    for (const QString& name : FNames)
        FConnection.unregisterService(name);
    if (FRegistered)
        FConnection.unregisterObject(NoObject, QDBusConnection::UnregisterTree);
    // The object list is destroyed after this body, and must not call back into a server that is
    // going away.
    FObjects.OnLastCountedRelease = nullptr;
}

bool TAutomationServer::Start(QString* reason)
{
    if (!FConnection.isConnected()) {
        if (reason != nullptr)
            *reason = FConnection.lastError().message();
        return false;
    }
    // The tree is registered before the names are claimed, so a client that sees a name also finds
    // objects behind it.
    FRegistered = FConnection.registerVirtualObject(NoObject, this, QDBusConnection::SubPath);
    if (!FRegistered) {
        if (reason != nullptr)
            *reason = QStringLiteral("the object tree could not be registered");
        return false;
    }
    for (const QString& coClass : ClassObjects) {
        const QString name = QLatin1String(AutoBusPrefix) + coClass;
        // One name taken is enough to fail. Names claimed before it stay in FNames, and the
        // destructor gives them back.
        if (!FConnection.registerService(name)) {
            if (reason != nullptr)
                *reason = QStringLiteral("the name %1 is taken: %2").arg(name, FConnection.lastError().message());
            return false;
        }
        FNames.append(name);
    }
    return true;
}

QString TAutomationServer::introspect(const QString& path) const
{
    if (path == NoObject) {
        QStringList children = ClassObjects + FObjects.ChildNames(QString());
        children.removeDuplicates();  // instances of a class object live below it
        return AutoLibraryXml() + AutoChildNodesXml(children);
    }
    // Without its leading slash "/TextWindow" is the class name, while "/TextWindow/1" gives
    // "TextWindow/1", which is no class object and is looked up in the list.
    const QString folder = path.mid(1);
    if (ClassObjects.contains(folder))
        return AutoClassObjectXml(folder) + AutoChildNodesXml(FObjects.ChildNames(path));
    if (const TAutoObject* object = FObjects.Find(path))
        return AutoObjectXml(*object);
    // A plain folder such as "/Range" has only child nodes; a path that is not in use gets an
    // empty list of them.
    return AutoChildNodesXml(FObjects.ChildNames(path));
}

bool TAutomationServer::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    if (message.interface() == IntrospectableInterface || message.interface() == PeerInterface)
        return false;  // the bus library answers these
    // From here to EndCall no object ends, so the references passed down stay valid even if the
    // member lets further calls in that release them.
    FObjects.BeginCall();
    try {
        Dispatch(message);
    } catch (...) {
        // Catching everything keeps exceptions out of the bus library and makes sure that EndCall
        // is reached; without it the call count would stay up and nothing would be collected
        // again.
        FailWith(message, std::current_exception());
    }
    FObjects.EndCall();
    return true;
}

void TAutomationServer::Dispatch(const QDBusMessage& message)
{
    const QString path = message.path();
    const QString folder = path.mid(1);
    // Class objects are not in the object list, so they are handled before the lookup, and
    // CreateInstance is the one member they answer here.
    if (ClassObjects.contains(folder)) {
        // D-Bus lets a caller leave the interface out, so an empty one is accepted; a wrong one or
        // any argument is refused.
        const bool create = message.member() == QLatin1String("CreateInstance") && message.signature().isEmpty() &&
                            (message.interface().isEmpty() || message.interface() == QLatin1String(AutoClassFactoryInterface));
        if (create)
            CreateInstance(message, folder);
        else
            Fail(message, UnknownMethod, QStringLiteral("No member %1 on the class object %2").arg(message.member(), path));
        return;
    }
    TAutoObject* object = FObjects.Find(path);
    if (object == nullptr) {
        Fail(message, UnknownObject, QStringLiteral("No object at %1").arg(path));
        return;
    }
    if (message.interface() == PropertiesInterface) {
        Properties(message, *object);
        return;
    }
    const bool release = message.member() == QLatin1String("Release") && message.signature().isEmpty() &&
                         (message.interface().isEmpty() || message.interface() == QLatin1String(AutoObjectInterface));
    if (release) {
        Reply(message, {});
        // The call opened by handleMessage still runs, so this only drops the hold; the object
        // ends in EndCall at the earliest, when no outer call is running.
        FObjects.Release(*object, message.service());
        return;
    }
    CallMember(message, *object);
}

void TAutomationServer::CreateInstance(const QDBusMessage& message, const QString& coClass)
{
    const TMaker& maker = coClass == ClassObjects[0] ? MakeApplication : MakeTextWindow;
    if (!maker) {
        Fail(message, UnknownMethod, QStringLiteral("The class %1 makes no objects here").arg(coClass));
        return;
    }
    // The new object has no holder yet. It survives because a call is running, and ToBus makes the
    // client its holder before that call ends.
    TAutoObject* object = FObjects.Adopt(maker(), true);
    Reply(message, {ToBus(object, "o", message.service())});
}

void TAutomationServer::CallMember(const QDBusMessage& message, TAutoObject& object)
{
    const TAutoInterface* in = nullptr;
    const TAutoMember* member = object.FindMember(message.member(), &in);
    const bool callable = member != nullptr && !IsProperty(*member);
    // A named interface must be the one that declares the member. If an object answers IFind and
    // its base IReplace, a member found in IReplace is called as QRX.IReplace or with no interface
    // at all.
    if (!callable || (!message.interface().isEmpty() && message.interface() != BusInterfaceName(*in))) {
        // Tells the two errors apart: an interface the object has but without this method, or one
        // it does not have.
        const bool knownInterface = message.interface().isEmpty() ||
            std::any_of(object.Interfaces().begin(), object.Interfaces().end(),
                        [&](const TAutoInterface* i) { return BusInterfaceName(*i) == message.interface(); });
        Fail(message, knownInterface ? UnknownMethod : UnknownInterface,
             QStringLiteral("No method %1 with signature \"%2\" in %3 at %4")
                 .arg(message.member(), message.signature(), message.interface(), object.Path()));
        return;
    }
    std::unique_ptr<TAutoArgs> args = ArgsOf(message, *member);
    // ArgsOf has already sent the error reply.
    if (!args)
        return;
    const TAutoValue result = CallAsAutomationClient([&] { return object.Call(*member, *args); });
    // A member with an empty Out is answered with no values, even if its function returned one.
    Reply(message, *member->Out != 0 ? QVariantList{ToBus(result, member->Out, message.service())} : QVariantList{});
}

void TAutomationServer::Properties(const QDBusMessage& message, TAutoObject& object)
{
    const QString member = message.member();
    const QString signature = message.signature();
    if (member == QLatin1String("Get") && signature == QLatin1String("ss"))
        GetProperty(message, object);
    else if (member == QLatin1String("Set") && signature == QLatin1String("ssv"))
        SetProperty(message, object);
    else if (member == QLatin1String("GetAll") && signature == QLatin1String("s"))
        GetAllProperties(message, object);
    else
        Fail(message, UnknownMethod, QStringLiteral("No method %1 with signature \"%2\"").arg(member, signature));
}

// The property a Get or Set names, in the interface it names (any, when
// empty); null after the unknown-property error is sent.
const TAutoMember* TAutomationServer::PropertyOf(const QDBusMessage& message, TAutoObject& object)
{
    // Properties has checked the signature, so the first two arguments are present and are
    // strings.
    const QString interfaceName = message.arguments().at(0).toString();
    const QString name = message.arguments().at(1).toString();
    const TAutoInterface* in = nullptr;
    const TAutoMember* member = object.FindMember(name, &in);
    if (member == nullptr || !IsProperty(*member) || (!interfaceName.isEmpty() && interfaceName != BusInterfaceName(*in))) {
        Fail(message, UnknownProperty, QStringLiteral("No property %1 in %2").arg(name, interfaceName));
        return nullptr;
    }
    return member;
}

void TAutomationServer::GetProperty(const QDBusMessage& message, TAutoObject& object)
{
    const TAutoMember* member = PropertyOf(message, object);
    if (member == nullptr)
        return;
    const TAutoValue value = CallAsAutomationClient([&] { return object.Call(*member, TAutoArgs()); });
    // The standard Get returns a variant, hence the wrapping in QDBusVariant around the value
    // itself.
    Reply(message, {QVariant::fromValue(QDBusVariant(ToBus(value, member->Out, message.service())))});
}

void TAutomationServer::SetProperty(const QDBusMessage& message, TAutoObject& object)
{
    const TAutoMember* member = PropertyOf(message, object);
    if (member == nullptr)
        return;
    const QString name = message.arguments().at(1).toString();
    // PropertyOf accepts both kinds of property, so that writing a read-only one gets its own
    // error instead of an unknown-property one.
    if (member->Kind != TAutoKind::GetSet) {
        Fail(message, PropertyReadOnly, QStringLiteral("The property %1 is read-only").arg(name));
        return;
    }
    TAutoValue value;
    // The new value arrives wrapped in a variant and is taken out before its type is compared with
    // the property's.
    const QVariant given = message.arguments().at(2).value<QDBusVariant>().variant();
    if (!FromBus(given, QLatin1String(member->Out), value)) {
        Fail(message, InvalidArgs, QStringLiteral("The property %1 takes the type \"%2\"").arg(name, QLatin1String(member->Out)));
        return;
    }
    CallAsAutomationClient([&] {
        object.Write(*member, value);
        // A write has no result; the empty value only fits the signature that
        // CallAsAutomationClient expects.
        return TAutoValue();
    });
    Reply(message, {});
}

void TAutomationServer::GetAllProperties(const QDBusMessage& message, TAutoObject& object)
{
    const QString interfaceName = message.arguments().at(0).toString();
    QVariantMap values;
    for (const TAutoInterface* i : object.Interfaces()) {
        // An empty interface name selects the properties of all the object's interfaces; a name it
        // does not have leaves the map empty and is no error.
        if (!interfaceName.isEmpty() && interfaceName != BusInterfaceName(*i))
            continue;
        // Properties that give objects are handed out here too, so the client becomes a holder of
        // each object in the map.
        for (const TAutoMember& m : i->Members)
            if (IsProperty(m))
                values.insert(QLatin1String(m.Name), ToBus(object.Call(m, TAutoArgs()), m.Out, message.service()));
    }
    Reply(message, {QVariant::fromValue(values)});
}

std::unique_ptr<TAutoArgs> TAutomationServer::ArgsOf(const QDBusMessage& message, const TAutoMember& member)
{
    const QStringList accepted = AcceptedSignatures(member);
    const QList<TAutoParam> params = AutoParams(member.In);
    std::vector<TAutoValue> values;
    // Checking the signature first keeps params.at(i) in range. Arguments left out add no value:
    // for "i Count, [b Select]" called with "i" the list has one entry, and Has(1) is false for
    // the member.
    bool fits = accepted.contains(message.signature());
    for (int i = 0; fits && i < message.arguments().size(); ++i) {
        values.emplace_back();
        fits = FromBus(message.arguments().at(i), params.at(i).Type, values.back());
    }
    if (!fits) {
        Fail(message, InvalidArgs, QStringLiteral("%1 takes \"%2\", not \"%3\"")
                                       .arg(QLatin1String(member.Name), accepted.last(), message.signature()));
        return nullptr;
    }
    return std::make_unique<TAutoArgs>(std::move(values));
}

// An object argument names an object of this server or none ("/").
bool TAutomationServer::FromBus(const QVariant& value, const QString& type, TAutoValue& out) const
{
    // The type must match exactly, so a number is not taken for a boolean, nor text for a number.
    if (type == QLatin1String("b") && value.metaType().id() == QMetaType::Bool)
        out = value.toBool();
    else if (type == QLatin1String("i") && value.metaType().id() == QMetaType::Int)
        out = int32_t(value.toInt());
    else if (type == QLatin1String("s") && value.metaType().id() == QMetaType::QString)
        out = value.toString();
    else if (type == QLatin1String("o") && value.canConvert<QDBusObjectPath>()) {
        const QString path = value.value<QDBusObjectPath>().path();
        // "/" gives a null object and is accepted, while any other path that names no living
        // object makes the argument fail.
        TAutoObject* object = path == NoObject ? nullptr : FObjects.Find(path);
        if (object == nullptr && path != NoObject)
            return false;
        out = object;
    } else if (type == QLatin1String("a{sv}") && value.canConvert<QDBusArgument>())
        out = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    else
        return false;
    return true;
}

QVariant TAutomationServer::ToBus(const TAutoValue& value, const char* type, const QString& client)
{
    // The declared type decides the form of the reply, not what the value holds: an empty value
    // sent as "i" becomes 0, as "b" false and as "o" the path "/".
    const QByteArray t(type);
    if (t == "o") {
        TAutoObject* object = std::holds_alternative<TAutoObject*>(value) ? std::get<TAutoObject*>(value) : nullptr;
        // Members hand out objects of this server only (made through its list).
        Q_ASSERT(object == nullptr || FObjects.IsAlive(object));
        if (object == nullptr || !FObjects.IsAlive(object))
            return QVariant::fromValue(QDBusObjectPath(NoObject));
        // The hold is taken before the path goes out, so the object cannot be collected between
        // the reply and the client's next call.
        HoldFor(*object, client);
        return QVariant::fromValue(QDBusObjectPath(object->Path()));
    }
    if (t == "b")
        return std::holds_alternative<bool>(value) && std::get<bool>(value);
    if (t == "i")
        return std::holds_alternative<int32_t>(value) ? int(std::get<int32_t>(value)) : 0;
    if (t == "s")
        return std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString();
    return QVariant();
}

// A client that left before its first hold would hold for ever: the
// watch is set first, then the bus is asked whether the client is still
// there.
void TAutomationServer::HoldFor(TAutoObject& object, const QString& client)
{
    FObjects.Hold(object, client);
    // A client already watched was asked for when its watch was set, so the question to the bus is
    // needed only once per watch.
    if (FWatcher->watchedServices().contains(client))
        return;
    FWatcher->addWatchedService(client);
    // The clean-up waits for the event loop, because the caller is still building a reply with
    // this object.
    if (FConnection.interface() != nullptr && !FConnection.interface()->isServiceRegistered(client).value())
        QTimer::singleShot(0, this, [this, client] { ClientLeft(client); });
}

void TAutomationServer::ClientLeft(const QString& client)
{
    // With the watch gone, a later hold for the same name sets a new one and asks the bus again.
    FWatcher->removeWatchedService(client);
    FObjects.ClientGone(client);
}

void TAutomationServer::Reply(const QDBusMessage& message, const QVariantList& values)
{
    FConnection.send(message.createReply(values));
}

void TAutomationServer::Fail(const QDBusMessage& message, const QString& name, const QString& text)
{
    FConnection.send(message.createErrorReply(name, text));
}

void TAutomationServer::FailWith(const QDBusMessage& message, std::exception_ptr error)
{
    // The exception is turned into a D-Bus error name and a text, so a failing member ends as an
    // ordinary error reply.
    const TAutoError e = AutoErrorOf(error);
    Fail(message, e.Name, e.Message);
}

// After the reply to the releasing call is out, and out of any member.
void TAutomationServer::LastCountedRelease()
{
    // The timer is bound to this server, so it does not fire once the server is destroyed. The
    // callback is tested again inside because it may have been cleared while the timer waited.
    if (OnLastRelease)
        QTimer::singleShot(0, this, [this] {
            if (OnLastRelease)
                OnLastRelease();
        });
}
