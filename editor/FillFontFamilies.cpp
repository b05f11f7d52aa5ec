#include "editor/FillFontFamilies.h"

#include <QFontDatabase>
#include <QSet>

namespace {

// Names Qt adds on fontconfig systems for the generic families; they stand
// for other families and are none themselves.
bool IsGenericAlias(const QString& family)
{
    return family == QLatin1String("Serif") || family == QLatin1String("Sans Serif")
           || family == QLatin1String("Monospace");
}

}  // namespace

void FillFontFamilies(QStringList& list)
{
    QSet<QString> known(list.begin(), list.end());
    QStringList added;
    for (const QString& family : QFontDatabase::families()) {
        if (family.startsWith(u'@') || IsGenericAlias(family) || known.contains(family) || !QFontDatabase::isSmoothlyScalable(family))
            continue;
        known.insert(family);
        added << family;
    }
    list += added;
}
