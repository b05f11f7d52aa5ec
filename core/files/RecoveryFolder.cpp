/*
 * Builds the per-user state and recovery paths as text, creating no folder.
 */
#include "core/files/RecoveryFolder.h"

#include <QDir>

QString StateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset or relative value falls back to the home folder.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/Lectiora"));
}

QString RecoveryFolder()
{
    return StateFolder() + QStringLiteral("/AutoRestore");
}
