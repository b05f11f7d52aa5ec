/*
 * Reads the flags from decimal text, then forces bit 0 on for versions up to 90199, whatever the
 * text says.
 */
#include "document/TFormatCompatibility.h"

namespace {
constexpr uint32_t LastRedirectingVersion = 90199;
}

void TFormatCompatibility::FromString(uint32_t Version, QByteArrayView text)
{
    bool ok = false;
    const int32_t value = text.toByteArray().toInt(&ok);
    F = ok ? uint32_t(value) : 0;
    if (Version <= LastRedirectingVersion)
        SetRedirecting0901(true);
}
