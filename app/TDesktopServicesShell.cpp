#include "app/TDesktopServicesShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

// A local path is a file, whatever characters it holds; anything else is
// an address as typed (with scheme, fragment and query).
bool TDesktopServicesShell::Open(const QString& target)
{
    if (target.isEmpty())
        return false;
    const QUrl url = QFileInfo(target).isAbsolute() && !target.contains(QLatin1String("://"))
                         ? QUrl::fromLocalFile(target)
                         : QUrl(target, QUrl::TolerantMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}
