/*
 * Turns packed version numbers into text from the right: 100400 loses its last two digits, gives
 * "04", then "10.04".
 */
#include "core/tables/VersionText.h"

QString VersionToStr(int32_t version)
{
    QString text;
    while (version >= 100) {
        if (!text.isEmpty())
            text.prepend(u'.');
        version /= 100;
        text.prepend(QStringLiteral("%1").arg(version % 100, 2, 10, QLatin1Char('0')));
    }
    return text;
}

QString GetProgramVersionStr()
{
    return VersionToStr(ProgramVersion100);
}

int32_t GetMajorVersion()
{
    return ProgramMajorVersion;
}
