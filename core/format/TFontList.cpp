/*
 * Turns font names into ids by looking them up in a list and appending on a miss.
 */
#include "core/format/TFontList.h"

#include "platform/TAppContext.h"

TFontList::TFontList()
{
    F.append(QStringLiteral("Times New Roman"));
}

int32_t TFontList::GetID(const QString& name)
{
    if (name.isEmpty())
        return -1;
    // Cut before the search, so a longer name finds the entry it made earlier.
    const QString key = name.left(MaxNameLength);
    const qsizetype found = F.indexOf(key);
    if (found >= 0)
        return int32_t(found);
    F.append(key);
    return int32_t(F.size() - 1);
}

QString TFontList::GetName(int32_t id) const
{
    return id >= 0 && id < F.size() ? F[id] : QString();
}

TFontList& FontList()
{
    return TAppContext::Current().Global<TFontList>();
}
