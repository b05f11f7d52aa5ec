/*
 * Looks a family up in a fixed table, in one direction only: the name of a twin finds nothing.
 */
#include "platform/fonts/MetricTwins.h"

namespace {

struct TTwin {
    const char* windowsFamily;
    const char* twin;
};

constexpr TTwin Twins[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Calibri", "Carlito"},
    {"Cambria", "Caladea"},
};

}  // namespace

QString MetricTwinOf(const QString& family)
{
    // Blanks around the name do not count: " arial " gives Liberation Sans.
    const QString trimmed = family.trimmed();
    for (const TTwin& twin : Twins)
        if (trimmed.compare(QLatin1String(twin.windowsFamily), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(twin.twin);
    return {};
}
