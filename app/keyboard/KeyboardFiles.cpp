/*
 * Works out where the shipped and the user's keyboard definitions lie and makes a TKeyboardFile
 * from the two paths.
 */
#include "app/keyboard/KeyboardFiles.h"

#include "core/GeneralProcs.h"
#include "platform/storage/TSettingsLocations.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString UserFileName = QStringLiteral("Keyboar_.ini");

}  // namespace

QString ShippedKeyboardPath()
{
    // GetProgramDir must end in a separator, as "../" is appended directly; "/opt/app/bin/" gives
    // "/opt/app/share/lectiora/Keyboard.ini".
    return QDir::cleanPath(GetProgramDir() + QStringLiteral("../share/lectiora/Keyboard.ini"));
}

QString UserKeyboardPath()
{
    const QString inConfig = QDir(UserConfigFolder()).filePath(UserFileName);
    if (QFileInfo(inConfig).isFile())
        return inConfig;
    // With no user file in either place the result is still the config folder's path, so callers
    // must expect a file that does not exist.
    const QString besideShipped = QFileInfo(ShippedKeyboardPath()).dir().filePath(UserFileName);
    return QFileInfo(besideShipped).isFile() ? besideShipped : inConfig;
}

TKeyboardFile ProgramKeyboardFile()
{
    return TKeyboardFile(UserKeyboardPath(), ShippedKeyboardPath());
}
