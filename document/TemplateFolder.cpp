/*
 * Locates the template folder, builds file paths in it and lists the template files a folder
 * holds.
 */
#include "document/TemplateFolder.h"

#include "core/GeneralProcs.h"

#include <QDir>

namespace TemplateFolder {

QString Path()
{
    return GetAppDataSubDir(QStringLiteral("Templates"));
}

QString WithoutForbiddenChars(const QString& name)
{
    QString kept;
    // Works on UTF-16 units, and surrogates pass the test, so characters beyond the basic plane
    // survive. The name "a:b?" becomes "ab"; a name made only of forbidden characters comes back
    // empty.
    for (const QChar c : name)
        if (c.unicode() >= 0x20 && !QStringView(u"\"*/:<>?\\|").contains(c))
            kept += c;
    return kept;
}

QString FileOf(const QString& name)
{
    return Path() + name + QLatin1String(Extension);
}

QFileInfoList Files(const QString& folder)
{
    QFileInfoList files;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*") + Extension},
                                                   QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name))
        if (file.fileName().endsWith(QLatin1String(Extension)))
            files << file;
    return files;
}

}  // namespace TemplateFolder
