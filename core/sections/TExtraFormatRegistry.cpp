/*
 * Maps type ids to factories, so that reading a chain can create descendants it does not know. The
 * first registration of an id wins, and later ones are ignored.
 */
#include "core/sections/TExtraFormatRegistry.h"

#include "platform/TAppContext.h"

#include <QtGlobal>
#include <algorithm>

void TExtraFormatRegistry::Add(int32_t typeId, TFactory factory)
{
    // The reserved ids end chains in streams.
    Q_ASSERT(typeId != TExtraFormat::EndOfChain && typeId != TExtraFormat::NoChain);
    // Q_ASSERT is normally compiled out of release builds, so the reserved ids are refused here
    // too; Create then returns nullptr for them, which ends ChainFromStream.
    if (typeId == TExtraFormat::EndOfChain || typeId == TExtraFormat::NoChain)
        return;
    const bool known = std::any_of(FEntries.begin(), FEntries.end(),
                                   [typeId](const TEntry& entry) { return entry.TypeID == typeId; });
    if (!known)
        FEntries.push_back({typeId, std::move(factory)});
}

std::unique_ptr<TExtraFormat> TExtraFormatRegistry::Create(int32_t typeId) const
{
    const auto found = std::find_if(FEntries.begin(), FEntries.end(),
                                    [typeId](const TEntry& entry) { return entry.TypeID == typeId; });
    return found == FEntries.end() ? nullptr : found->Factory();
}

TExtraFormatRegistry& ExtraFormatRegistry()
{
    return TAppContext::Current().Global<TExtraFormatRegistry>();
}
