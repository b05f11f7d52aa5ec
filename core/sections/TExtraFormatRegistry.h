#pragma once

#include "core/sections/TExtraFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The extra-format classes known to the program, by type id. Filled at
// start by the subsystems that define extra formats; one per application
// context (ExtraFormatRegistry()).
class TExtraFormatRegistry {
public:
    using TFactory = std::function<std::unique_ptr<TExtraFormat>()>;

    // Adds T unless its type id is registered already.
    template <class T>
    void RegisterType()
    {
        Add(T::ClassTypeID(), [] { return std::make_unique<T>(); });
    }
    void Add(int32_t typeId, TFactory factory);

    // A new object of the class with this type id; nullptr when none has it.
    std::unique_ptr<TExtraFormat> Create(int32_t typeId) const;

private:
    struct TEntry {
        int32_t TypeID;
        TFactory Factory;
    };
    std::vector<TEntry> FEntries;
};

TExtraFormatRegistry& ExtraFormatRegistry();
