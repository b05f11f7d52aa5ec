#pragma once

#include "app/automation/AutomationMembers.h"
#include "app/automation/TAutoValue.h"
#include "core/TCoClassLink.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class TAutoObjects;

// Base of every automation object: an object of the type library that
// stands for an editor object (or for the program), with the members it
// serves. Objects live in the list TAutoObjects, which gives each its path
// and ends it when no client holds it and no child leans on it.
//
// A child (a range of a window, a font of a range ...) holds its parent for
// its whole life; the parent's link to a child it caches is not owning and
// is cleared through ChildGone before the child goes.
//
// Once the editor object is gone (ObjectGone) every member succeeds and
// does nothing, giving the zero value of its type, unless it was served
// with AlsoDetached.
class TAutoObject : public TAutomationObjectBasic {
public:
    using TCall = std::function<TAutoValue(const TAutoArgs& args)>;
    using TWrite = std::function<void(const TAutoValue& value)>;
    enum class TServe { Attached, AlsoDetached };

    // coClass: "Document", "Range" ...; parent: held for life, or none.
    TAutoObject(const char* coClass, TAutoObject* parent);
    virtual ~TAutoObject();
    TAutoObject(const TAutoObject&) = delete;
    TAutoObject& operator=(const TAutoObject&) = delete;

    const TAutoCoClass& CoClassInfo() const { return *FCoClass; }
    // The interfaces the object answers: its own and its bases, most
    // derived first ("IFind", "IReplace").
    const std::vector<const TAutoInterface*>& Interfaces() const { return FInterfaces; }
    QString Path() const { return FPath; }
    TAutoObject* Parent() const { return FParent; }
    int32_t ChildCount() const { return FChildren; }

    // ---- TAutomationObjectBasic ----
    void ObjectGone() override;
    bool IsAttached() const { return FAttached; }

    // The member of one of the object's interfaces; none when it has none.
    const TAutoMember* FindMember(const QString& name, const TAutoInterface** in = nullptr) const;
    // Runs a method or reads a property. Raises what the member raises;
    // EAutoNotServed when the member is not served by this build.
    TAutoValue Call(const TAutoMember& member, const TAutoArgs& args);
    void Write(const TAutoMember& member, const TAutoValue& value);

protected:
    // Objects register their members in their constructors.
    void Serve(const char* member, TCall call, TServe when = TServe::Attached);
    void ServeWrite(const char* member, TWrite write, TServe when = TServe::Attached);
    // A child that this object caches is about to go: clear the link.
    virtual void ChildGone(TAutoObject* child) {}
    // The editor object went: clear its link.
    virtual void Detach() {}

private:
    friend class TAutoObjects;
    struct TServed {
        TCall Call;
        TWrite Write;
        bool CallDetached = false;
        bool WriteDetached = false;
    };

    const TAutoCoClass* FCoClass;
    std::vector<const TAutoInterface*> FInterfaces;
    TAutoObject* FParent;               // held: FParent->FChildren counts this object
    int32_t FChildren = 0;              // children alive that hold this object
    bool FAttached = true;
    QString FPath;                      // given by TAutoObjects
    QStringList FHolders;               // unique bus names of the clients holding it
    bool FCounted = false;              // made by a class object: counts for the server's life
    std::map<QString, TServed> FServed; // by member name
};

// The zero value of a bus type ("b" false, "i" 0, "s" "", "o" none).
TAutoValue AutoZeroValue(const char* busType);
