#include "app/TDesktopServicesShell.h"

#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// A local path is a file, whatever characters it holds; anything else is
// an address as typed (with scheme, fragment and query).
QUrl DesktopShellUrlOf(const QString& target)
{
    return QFileInfo(target).isAbsolute() && !target.contains(QLatin1String("://"))
               ? QUrl::fromLocalFile(target)
               : QUrl(target, QUrl::TolerantMode);
}

void DesktopShellReportNotOpened(const QString& target)
{
    TAppContext::Current().UI().MessageBox(TDesktopServicesShell::NotOpenedText(target), QStringLiteral("Lectiora"),
                                           MsgBox::Ok | MsgBox::IconWarning);
}

}  // namespace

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
    const QString shown = url.isLocalFile() ? url.toLocalFile() : target;
    return QStringLiteral("\"%1\" could not be opened: no program to show it was found.\n\n"
                          "Install a web browser, or open the file yourself.")
        .arg(shown);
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
    // The opener may run as long as the program it starts: the process
    // object lives until it ends, or with the application.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(command[0]);
    opener->setArguments(command.mid(1));
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [opener, target](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            DesktopShellReportNotOpened(target);
    });
    opener->start();
    if (!opener->waitForStarted()) {
        opener->deleteLater();
        return false;
    }
    return true;
}
