#pragma once

#include <QString>
#include <cstdint>
#include <span>

// The automation interface as the bus shows it: every interface with its
// members, in the type library's order, with their dispatch ids and help
// strings. The introspection data is generated from this one table and
// the conformance tests compare against it. Class ids, interface ids and
// the library's version survive only as documentation: the bus binds late,
// by name, so nothing here has a virtual-table place.

enum class TAutoKind {
    Method,          // a method; its result, if any, is the reply
    Get,             // a read-only property
    GetSet,          // a property read and written
    GetWithParam,    // a read-only property with a parameter: a method of the same name on the bus
};

// Arguments are written "type Name" separated by commas, D-Bus types:
// b VARIANT_BOOL, i long, enumerations and OLE_TRISTATE, s BSTR, o an
// object ("/" for none), a{sv} a set of optional values. An argument in
// brackets ("[b Select]") may be left out at the end of a call; it then
// has its zero value.
struct TAutoMember {
    const char* Name;
    TAutoKind Kind;
    const char* In;       // parameters (for a property: none)
    const char* Out;      // result or property type; "" for none
    int32_t DispId;
    const char* TypeName;  // the library's type where the bus type does not say it ("qrxAlignment", "OLE_TRISTATE")
    const char* Help;      // the type library's help string, or ""
};

struct TAutoInterface {
    const char* Name;      // "IRange"; on the bus "QRX.IRange"
    const char* Base;      // the interface it derives from, or nullptr
    const char* Iid;
    const char* Version;
    const char* Flags;     // "hidden", "non-extensible", or ""
    const char* Help;
    std::span<const TAutoMember> Members;  // its own, not its base's
};

struct TAutoCoClass {
    const char* Name;      // "Range"
    const char* Clsid;
    const char* Interface; // its default interface
    const char* Help;
};

struct TAutoEnum {
    const char* Name;
    const char* Guid;
    const char* Values;    // "name=value,name=value"
};

inline constexpr const char* AutoBusPrefix = "QRX.";

std::span<const TAutoInterface> AutoInterfaces();
std::span<const TAutoCoClass> AutoCoClasses();
std::span<const TAutoEnum> AutoEnums();

const TAutoInterface* FindAutoInterface(const QString& name);  // "IRange" or "QRX.IRange"
const TAutoCoClass* FindAutoCoClass(const QString& name);
// The member of the interface itself (bases are not searched).
const TAutoMember* FindAutoMember(const TAutoInterface& i, const QString& name);
// The functions a member counts in the library: a read-write property two.
int32_t AutoFunctionCount(const TAutoInterface& i);

// One parameter of a member's In list.
struct TAutoParam {
    QString Type;
    QString Name;
    bool Optional = false;
};
QList<TAutoParam> AutoParams(const char* in);
