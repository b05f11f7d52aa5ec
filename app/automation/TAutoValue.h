#pragma once

#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <variant>
#include <vector>

class TAutoObject;

// One value crossing the automation interface: nothing, VARIANT_BOOL,
// long (enumerations and tri-states too), BSTR, an object (null: none) or
// a set of optional values (the Print options).
using TAutoValue = std::variant<std::monostate, bool, int32_t, QString, TAutoObject*, QVariantMap>;

// The arguments of one call, in the member's order, already checked
// against its signature; an optional argument left out is absent.
class TAutoArgs {
public:
    TAutoArgs() = default;
    explicit TAutoArgs(std::vector<TAutoValue> values) : FValues(std::move(values)) {}

    int32_t Count() const { return int32_t(FValues.size()); }
    bool Has(int32_t i) const { return i >= 0 && i < Count(); }
    bool Bool(int32_t i, bool absent = false) const { return Has(i) ? std::get<bool>(FValues[size_t(i)]) : absent; }
    int32_t Int(int32_t i) const { return std::get<int32_t>(FValues[size_t(i)]); }
    const QString& Str(int32_t i) const { return std::get<QString>(FValues[size_t(i)]); }
    TAutoObject* Object(int32_t i) const { return std::get<TAutoObject*>(FValues[size_t(i)]); }
    const QVariantMap& Map(int32_t i) const { return std::get<QVariantMap>(FValues[size_t(i)]); }

private:
    std::vector<TAutoValue> FValues;
};
