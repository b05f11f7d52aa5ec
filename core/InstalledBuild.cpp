/*
 * Supplies the build date as a literal compiled into the program.
 */
#include "core/InstalledBuild.h"

QString InstalledBuildDate()
{
    return QStringLiteral("2026-12-01");
}
