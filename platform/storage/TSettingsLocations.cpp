/*
 * Builds the paths of the user's and the machine's settings store from the environment, with fixed
 * folders as fallback. Paths are worked out anew on each call and nothing is created; the disk is
 * consulted just to see whether a machine store exists.
 */
#include "platform/storage/TSettingsLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const char* const ProgramFolder = "Lectiora";
const char* const StoreFileName = "settings.sqlite";

QString AbsoluteFromEnvironment(const char* variable)
{
    // Unset, empty and relative values all fail the absolute-path test, so callers have one empty
    // result to handle.
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : QString();
}

QString StoreIn(const QString& configFolder)
{
    return QDir(configFolder).filePath(QLatin1String(ProgramFolder) + QLatin1Char('/') + QLatin1String(StoreFileName));
}

QStringList MachineConfigFolders()
{
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    if (folders.isEmpty())
        folders.append(QStringLiteral("/etc/xdg"));
    return folders;
}

}  // namespace

QString UserConfigFolder()
{
    QString base = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QLatin1String(ProgramFolder));
}

QString UserSettingsPath()
{
    return QDir(UserConfigFolder()).filePath(QLatin1String(StoreFileName));
}

QString MachineSettingsPath()
{
    const QStringList folders = MachineConfigFolders();
    for (const QString& folder : folders)
        if (QFileInfo(StoreIn(folder)).isFile())
            return StoreIn(folder);
    // Without an existing store the first folder still supplies a path. The list has at least one
    // entry, thanks to the fallback folder.
    return StoreIn(folders.first());
}
