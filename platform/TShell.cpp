/*
 * Starts xdg-open detached, so true means it was launched, not that the target opened.
 */
#include "platform/TShell.h"

#include <QProcess>

bool TDesktopShell::Open(const QString& target)
{
    if (target.isEmpty())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}
