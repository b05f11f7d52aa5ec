/*
 * Keeps compatibility flags as one decimal number; on reading, text that is not a plain integer
 * counts as 0, and older versions get the redirecting bit whatever the text says.
 */
#include "core/TFormatCompatibility.h"

#include "core/OptionStrings.h"

#include <algorithm>

namespace {

constexpr uint32_t LastRedirectingVersion = 90199;

bool IsInteger(QByteArrayView text)
{
    const QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

QByteArray TFormatCompatibility::ToString() const
{
    return QByteArray::number(F);
}

void TFormatCompatibility::FromString(uint32_t version, QByteArrayView text)
{
    F = IsInteger(text) ? OptionStrings::ReadInt(text) : 0;
    // The limit is inclusive: 90199 still forces the bit, 90200 keeps the text's own.
    if (version <= LastRedirectingVersion)
        F |= Redirecting0901Bit;
}

void TFormatCompatibility::SetRedirecting0901(bool value)
{
    F = value ? F | Redirecting0901Bit : F & ~Redirecting0901Bit;
}
