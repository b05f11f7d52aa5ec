#pragma once

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// One virtual of an installed seam's interface: whether the class the
// program installs declares its own (or a class between it and the
// interface does), and, where the interface's default is the program's own
// work, why.
struct TSeamMethod {
    const char* Name;
    bool Overridden;
    const char* DefaultReason = nullptr;  // set: the default is meant
};

// The virtuals of one installed seam's interface that have a default, as
// the class the windowed start installs fills them. IsInstalled tells
// whether the seam holds an object of exactly that class.
struct TSeamOverrides {
    const char* Seam;            // the seam's name in the seam list
    const char* InstalledClass;  // the class the windowed start installs
    std::function<bool()> IsInstalled;
    std::vector<TSeamMethod> Methods;
};

// What the check finds wrong with one seam's methods: each method left at
// its default without a reason, and each named as a deliberate default that
// is overridden after all (the reason no longer holds).
std::vector<std::string> SeamMethodFaults(const TSeamOverrides& overrides);

// Every installed seam whose interface has virtuals with defaults.
std::span<const TSeamOverrides> InstalledSeamOverrides();

namespace seam_overrides_detail {

// The member the name finds in the installed class belongs to the class
// that declares it last: the interface itself when nothing below overrides
// it. Both must have the one signature (a hiding declaration of another
// signature does not compile here), so Signature is deduced from both, or
// given where the name is overloaded.
template <class TInterface, class Signature, class TOwner>
constexpr bool DeclaredBelow(Signature TInterface::*, Signature TOwner::*)
{
    return !std::is_same_v<TOwner, TInterface>;
}

template <class TInterface, class TImplementation>
bool HoldsExactly(const TInterface* current)
{
    return current != nullptr && typeid(*current) == typeid(TImplementation);
}

}  // namespace seam_overrides_detail

// The entry of a seam whose interface is TInterface and whose installed
// object must be a TImplementation; Current gives the seam's object.
template <class TInterface, class TImplementation>
TSeamOverrides SeamOverridesOf(const char* seam, const char* installedClass, const TInterface* (*current)(),
                               std::vector<TSeamMethod> methods)
{
    return {seam, installedClass,
            [current] { return seam_overrides_detail::HoldsExactly<TInterface, TImplementation>(current()); },
            std::move(methods)};
}

// A method of TInterface with a default that TImplementation must override.
#define QRX_SEAM_OVERRIDE(TInterface, TImplementation, Name)                                                        \
    TSeamMethod                                                                                                     \
    {                                                                                                               \
        #Name, seam_overrides_detail::DeclaredBelow(&TInterface::Name, &TImplementation::Name)                    \
    }
// The same for one of several methods of the name, by its signature.
#define QRX_SEAM_OVERRIDE_OF(TInterface, TImplementation, Name, Signature)                                          \
    TSeamMethod                                                                                                     \
    {                                                                                                               \
        #Name, seam_overrides_detail::DeclaredBelow<TInterface, Signature>(&TInterface::Name, &TImplementation::Name) \
    }
// A method whose default is the program's own work, with the reason.
#define QRX_SEAM_DEFAULT(TInterface, TImplementation, Name, Reason)                                                 \
    TSeamMethod                                                                                                     \
    {                                                                                                               \
        #Name, seam_overrides_detail::DeclaredBelow(&TInterface::Name, &TImplementation::Name), Reason            \
    }
