/*
 * Copies the view so that the decoder, which gets a bare pointer, finds an end, and decodes the
 * markup before the version upgrade.
 */
#include "core/formatpart/StringArgument.h"

#include "core/text/Cp1252Text.h"
#include "core/markup/MarkupConversion.h"

#include <QByteArray>

QString GetStringArgument(uint32_t version, QByteArrayView p)
{
    const QByteArray text = p.toByteArray();  // NUL-terminated
    return UpgradeLegacyText(int32_t(version), MarkupBufToStr(text.constData(), true));
}
