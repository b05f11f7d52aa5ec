/*
 * Runs a print server for one test out of a temporary folder. Start checks that the server can run
 * here, writes its two configuration files, launches it, waits for its socket and then adds the
 * queue; it returns the reason as soon as a step fails. CUPS_SERVER ties the parts together: once
 * set, lpadmin and other child processes inherit it and reach this server. The destructor stops
 * the daemon before the members go, and the temporary folder outlives the process object because
 * it is declared first.
 */
#include "support/TPrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace private_cups_detail {

constexpr const char* Backend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

}  // namespace private_cups_detail

// Done is asked before the deadline is looked at, so it runs at least once even when Ms is 0. The
// sleep blocks this thread without running its event loop, so Done must watch something that
// changes without it, such as a file.
bool WaitForCondition(const std::function<bool()>& Done, int Ms)
{
    const QDeadlineTimer deadline(Ms);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString TPrivateCups::Start()
{
    using namespace private_cups_detail;
    if (getuid() != 0)
        return QStringLiteral("the PDF printer's backend runs only for a cupsd started as root");
    for (const char* file : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", Backend, Ppd})
        if (!QFileInfo::exists(QString::fromLatin1(file)))
            return QStringLiteral("%1 is missing (packages cups, printer-driver-cups-pdf)").arg(file);
    const QString root = FDir.path();
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ppd"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The filters run as the unprivileged user of cupsd and write into its temporary folder.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // QFile::setPermissions has no flag for the sticky bit, hence chmod: everyone may create files
    // here, but users other than root cannot delete each other's.
    chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
    Socket = root + QStringLiteral("/cups.sock");
    Write(QStringLiteral("cupsd.conf"),
          "Listen " + Socket.toUtf8() +
              "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
    Write(QStringLiteral("cups-files.conf"),
          "ServerRoot " + root.toUtf8() + "\nRequestRoot " + root.toUtf8() + "/spool\nCacheDir " + root.toUtf8() +
              "/cache\nStateDir " + root.toUtf8() + "/state\nTempDir " + root.toUtf8() + "/tmp\nErrorLog " +
              root.toUtf8() + "/log/error_log\nAccessLog " + root.toUtf8() + "/log/access_log\nPageLog " +
              root.toUtf8() + "/log/page_log\nSystemGroup root\n");
    // With -f the daemon stays in the foreground, so FDaemon remains the real server process and
    // the destructor can end it.
    FDaemon.start(QStringLiteral("/usr/sbin/cupsd"), {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    // A started process is not yet listening; the socket file shows that lpadmin has something to
    // connect to.
    if (!FDaemon.waitForStarted(5000) || !WaitForCondition([this] { return QFileInfo::exists(Socket); }, 10000))
        return QStringLiteral("cupsd did not start");
    qputenv("CUPS_SERVER", Socket.toUtf8());
    QProcess admin;
    admin.start(QStringLiteral("/usr/sbin/lpadmin"), {"-p", Queue, "-E", "-v", "cups-pdf:/", "-P", QString::fromLatin1(Ppd)});
    if (!admin.waitForFinished(10000) || admin.exitCode() != 0)
        return QStringLiteral("lpadmin could not make the queue: ") + admin.readAllStandardError();
    return QString();
}

// Needs a successful Start first, since the queue must exist and CUPS_SERVER must point at this
// server.
bool TPrivateCups::MakeQueueTheDefault()
{
    QProcess admin;
    admin.start(QStringLiteral("/usr/sbin/lpadmin"), {"-d", Queue});
    return admin.waitForFinished(10000) && admin.exitCode() == 0;
}

QString TPrivateCups::PdfFolder()
{
    return QDir::homePath() + QStringLiteral("/PDF");
}

TPrivateCups::~TPrivateCups()
{
    if (FDaemon.state() != QProcess::NotRunning) {
        FDaemon.terminate();
        if (!FDaemon.waitForFinished(5000))
            FDaemon.kill();
    }
    qunsetenv("CUPS_SERVER");
}

void TPrivateCups::Write(const QString& name, const QByteArray& text)
{
    QFile f(FDir.filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}
