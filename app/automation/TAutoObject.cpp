/*
 * Gives an automation object its interfaces and a table of served members, and runs calls against
 * that table. The constructor resolves the class name to its interface chain and counts the object
 * with its parent; Serve and ServeWrite then fill the table by member name. A caller looks a
 * member up with FindMember and passes it to Call or Write. Both weigh the attached state before
 * whether the member is served, so an object whose editor object is gone stays quiet.
 */
#include "app/automation/TAutoObject.h"

#include "app/automation/AutomationErrors.h"

namespace {

std::vector<const TAutoInterface*> InterfaceChain(const char* name)
{
    // The chain follows Base from the default interface and stops at an interface without a base
    // or at a name not in the table.
    std::vector<const TAutoInterface*> chain;
    for (const TAutoInterface* i = FindAutoInterface(QString::fromLatin1(name)); i != nullptr;
         i = i->Base != nullptr ? FindAutoInterface(QString::fromLatin1(i->Base)) : nullptr)
        chain.push_back(i);
    return chain;
}

QString MemberText(const TAutoObject& object, const TAutoMember& member)
{
    return QStringLiteral("%1.%2").arg(QLatin1String(object.CoClassInfo().Interface), QLatin1String(member.Name));
}

}  // namespace

TAutoValue AutoZeroValue(const char* busType)
{
    const QByteArray type(busType);
    if (type == "b")
        return false;
    if (type == "i")
        return int32_t(0);
    if (type == "s")
        return QString();
    if (type == "o")
        return static_cast<TAutoObject*>(nullptr);
    // Other types, among them "" for no result and "a{sv}", give the empty value.
    return std::monostate();
}

TAutoObject::TAutoObject(const char* coClass, TAutoObject* parent)
    : FCoClass(FindAutoCoClass(QString::fromLatin1(coClass))), FParent(parent)
{
    Q_ASSERT(FCoClass != nullptr);
    FInterfaces = InterfaceChain(FCoClass->Interface);
    if (FParent != nullptr)
        ++FParent->FChildren;
}

// The list has already told the parent (ChildGone) and will release it.
TAutoObject::~TAutoObject() = default;

void TAutoObject::ObjectGone()
{
    if (!FAttached)
        return;
    // Cleared before Detach, so a further ObjectGone, even one from within Detach, does nothing.
    FAttached = false;
    Detach();
}

const TAutoMember* TAutoObject::FindMember(const QString& name, const TAutoInterface** in) const
{
    // The most derived interface is searched first, so its member wins over one of the same name
    // in a base.
    for (const TAutoInterface* i : FInterfaces)
        if (const TAutoMember* m = FindAutoMember(*i, name)) {
            if (in != nullptr)
                *in = i;
            return m;
        }
    return nullptr;
}

void TAutoObject::Serve(const char* member, TCall call, TServe when)
{
    // The entry is made on first use and shared with ServeWrite, so a read-write property may
    // register its two halves in either order.
    TServed& served = FServed[QString::fromLatin1(member)];
    served.Call = std::move(call);
    served.CallDetached = when == TServe::AlsoDetached;
}

void TAutoObject::ServeWrite(const char* member, TWrite write, TServe when)
{
    TServed& served = FServed[QString::fromLatin1(member)];
    served.Write = std::move(write);
    served.WriteDetached = when == TServe::AlsoDetached;
}

TAutoValue TAutoObject::Call(const TAutoMember& member, const TAutoArgs& args)
{
    const auto it = FServed.find(QString::fromLatin1(member.Name));
    // An entry may hold only a Write, so finding the name is not enough to call it.
    const bool served = it != FServed.end() && it->second.Call;
    // Tested before the unserved case: a detached object gives the zero value even for a member
    // that would raise EAutoNotServed while attached.
    if (!FAttached && !(served && it->second.CallDetached))
        return AutoZeroValue(member.Out);
    if (!served)
        throw EAutoNotServed((MemberText(*this, member) + QStringLiteral(" is not available in this build.")).toStdString());
    return it->second.Call(args);
}

void TAutoObject::Write(const TAutoMember& member, const TAutoValue& value)
{
    const auto it = FServed.find(QString::fromLatin1(member.Name));
    const bool served = it != FServed.end() && it->second.Write;
    if (!FAttached && !(served && it->second.WriteDetached))
        return;
    if (!served)
        throw EAutoNotServed((MemberText(*this, member) + QStringLiteral(" is not available in this build.")).toStdString());
    it->second.Write(value);
}
