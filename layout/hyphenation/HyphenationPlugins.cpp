/*
 * Turns a plug-in setting into a library path: an absolute path is returned as it stands, without
 * a look at the disk, while other names are searched for in two folders.
 */
#include "layout/hyphenation/HyphenationPlugins.h"

#include "core/GeneralProcs.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString PluginFolderName = QStringLiteral("plugins");

bool IsWindowsPath(const QString& setting)
{
    return setting.contains(u'\\') || (setting.size() >= 2 && setting[1] == u':');
}

QString LibraryFileName(QString name)
{
    // The suffixes are tried once each in this order: "x.so.dll" becomes "x.so", "x.dll.so" stays
    // "x.dll.so".
    for (const QLatin1String suffix : {QLatin1String(".dll"), QLatin1String(".so")})
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            name.chop(suffix.size());
    return name.isEmpty() ? QString() : name + QStringLiteral(".so");
}

}  // namespace

QString ProgramPluginFolder()
{
    return GetProgramSubDir(PluginFolderName);
}

QString HyphenationPluginPath(const QString& setting)
{
    if (setting.startsWith(u'/'))
        return setting;
    QString name = setting;
    // An absent separator counts as -1, so "C:x.dll" is cut after the colon.
    if (IsWindowsPath(setting))
        name = setting.mid(std::max({setting.lastIndexOf(u'\\'), setting.lastIndexOf(u'/'), setting.indexOf(u':')}) + 1);
    else if (setting.contains(u'/'))
        return QString();
    name = LibraryFileName(name);
    if (name.isEmpty())
        return QString();
    // Joined without a separator, so both folders must end in one.
    for (const QString& folder : {ProgramPluginFolder(), GetAppDataSubDir(PluginFolderName)})
        if (QFileInfo(folder + name).isFile())
            return folder + name;
    return QString();
}
