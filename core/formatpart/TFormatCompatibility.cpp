/*
 * Keeps the compatibility bits in one integer, stored in decimal.
 */
#include "core/formatpart/TFormatCompatibility.h"

#include "core/formatpart/OptionStrings.h"

namespace {

constexpr uint32_t LastRedirectingVersion = 90199;

}  // namespace

QByteArray TFormatCompatibility::ToString() const
{
    return QByteArray::number(F);
}

void TFormatCompatibility::FromString(uint32_t version, QByteArrayView text)
{
    // The whole text must be a number: "1|" gives 0, though ReadInt alone would give 1.
    F = OptionStrings::IsInteger(text) ? OptionStrings::ReadInt(text) : 0;
    // Set after the assignment, which would otherwise wipe it.
    if (version <= LastRedirectingVersion)
        F |= Redirecting0901Bit;
}

void TFormatCompatibility::SetRedirecting0901(bool value)
{
    F = value ? F | Redirecting0901Bit : F & ~Redirecting0901Bit;
}
