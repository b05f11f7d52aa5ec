/*
 * Builds the menu caption of a recent file from its number and path; n % 10 gives item 10 the key
 * 0.
 */
#include "app/menustate/RecentFileCaption.h"

#include <QDir>

QString RecentFileCaption(int32_t n, const QString& path, const QString& documentsFolder)
{
    QString shown = documentsFolder.isEmpty() ? path : QDir(documentsFolder).relativeFilePath(path);
    // Doubled before the prefix is added, so that the prefix's own "&" stays single and marks the
    // key.
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 - ").arg(n % 10) + shown;
}
