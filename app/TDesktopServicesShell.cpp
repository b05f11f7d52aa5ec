#include "app/TDesktopServicesShell.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The watcher starts the opener in the background and ends with its exit
// status; killing the watcher leaves the opener running.
const QString DesktopShellWatcher = QStringLiteral("/bin/sh");
const QString DesktopShellWatcherScript = QStringLiteral("\"$@\" </dev/null >/dev/null 2>&1 & wait $!");

// A local path is a file, whatever characters it holds; anything else is
// an address as typed (with scheme, fragment and query).
QUrl DesktopShellUrlOf(const QString& target)
{
    return QFileInfo(target).isAbsolute() && !target.contains(QLatin1String("://"))
               ? QUrl::fromLocalFile(target)
               : QUrl(target, QUrl::TolerantMode);
}

// The file's type as the desktop names it, with the extension the user
// sees; the extension alone where the desktop knows no type for it.
QString DesktopShellFileType(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (type.isDefault())
        return suffix.isEmpty() ? QStringLiteral("unknown type") : u'.' + suffix;
    return suffix.isEmpty() ? type.comment() : QStringLiteral("%1 (.%2)").arg(type.comment(), suffix);
}

void DesktopShellReportNotOpened(const QString& target)
{
    TAppContext::Current().UI().MessageBox(TDesktopServicesShell::NotOpenedText(target), QStringLiteral("Lectiora"),
                                           MsgBox::Ok | MsgBox::IconWarning);
}

}  // namespace

TDesktopServicesShell::TDesktopServicesShell() : FWatchers(std::make_unique<QObject>()) {}

// The watchers end before the application does, silently: what their
// openers do afterwards is no longer the program's to report.
TDesktopServicesShell::~TDesktopServicesShell()
{
    for (QProcess* watcher : FWatchers->findChildren<QProcess*>()) {
        watcher->disconnect();
        watcher->kill();
        watcher->waitForFinished();
    }
}

QStringList TDesktopServicesShell::OpenerCommand(const QString& target)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return {};
    const QUrl url = DesktopShellUrlOf(target);
    // A file without a fragment goes as its path, which every opener takes.
    const QString argument = url.isLocalFile() && !url.hasFragment() ? url.toLocalFile() : url.toString();
    return {opener, argument};
}

QString TDesktopServicesShell::NotOpenedText(const QString& target)
{
    const QUrl url = DesktopShellUrlOf(target);
    if (!url.isLocalFile())
        return QStringLiteral("\"%1\" could not be opened: no program to show it was found.\n\n"
                              "Install a web browser, or open the file yourself.")
            .arg(target);
    const QString path = url.toLocalFile();
    return QStringLiteral("\"%1\" could not be opened: no program was found for files of type %2.\n\n"
                          "Install a program for this type of file, or open the file yourself.")
        .arg(path, DesktopShellFileType(path));
}

bool TDesktopServicesShell::Open(const QString& target)
{
    if (target.isEmpty())
        return false;
    const QUrl url = DesktopShellUrlOf(target);
    if (!url.isValid() || (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())))
        return false;
    const QStringList command = OpenerCommand(target);
    if (command.isEmpty())
        return QDesktopServices::openUrl(url);
    auto* watcher = new QProcess(FWatchers.get());
    watcher->setProgram(DesktopShellWatcher);
    watcher->setArguments(QStringList{QStringLiteral("-c"), DesktopShellWatcherScript, DesktopShellWatcher} + command);
    watcher->setStandardInputFile(QProcess::nullDevice());
    watcher->setStandardOutputFile(QProcess::nullDevice());
    watcher->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(watcher, &QProcess::finished, watcher, [watcher, target](int code, QProcess::ExitStatus status) {
        watcher->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            DesktopShellReportNotOpened(target);
    });
    watcher->start();
    if (!watcher->waitForStarted()) {
        watcher->deleteLater();
        return false;
    }
    return true;
}
