/*
 * Writes or deletes the D-Bus service files through which the session bus can start the program as
 * automation server. RunRegistration finds the first registration switch among the parameters,
 * takes the folder from ServiceFolder and hands it to WriteServiceFiles or RemoveServiceFiles.
 * Both loop over the same list of names, so what is registered is also what is removed. Failures
 * below travel as EFileError through Fail and end in RunRegistration as a line on stderr and the
 * status 1.
 */
#include "app/automation/ServiceRegistration.h"

#include "platform/ErrorText.h"
#include "platform/Errors.h"

#include <QDir>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QStringList BusNames = {QStringLiteral("QRX.Application"), QStringLiteral("QRX.TextWindow")};

QString ServiceFile(const QString& folder, const QString& busName)
{
    return folder + u'/' + busName + QStringLiteral(".service");
}

[[noreturn]] void Fail(const QString& what, const QString& path, int error)
{
    throw EFileError(QStringLiteral("%1 %2").arg(what, path).toStdString(), error);
}

// The bus splits Exec as a shell would: a path with blanks or quotes goes
// in single quotes.
QString ExecWord(const QString& path)
{
    // Only paths made wholly of these characters stay unquoted; an empty path does not match and
    // becomes a pair of quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    // A quote cannot stand inside single quotes, so the word is closed, an escaped quote put in
    // and the word opened again: /opt/it's becomes '/opt/it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// Written beside its place and renamed: the bus never reads half a file.
void WriteAtomically(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary file lies in the same folder, because rename replaces a file in one step only
    // within one file system.
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        Fail(QStringLiteral("Cannot write"), path, errno);
    // A short write counts as a failure, and fsync comes before the rename so that the final name
    // is not given to bytes still unwritten.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    // Kept at once, since close may change errno before the failure is reported.
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        const int failure = written ? errno : error;
        ::unlink(temporary.constData());
        Fail(QStringLiteral("Cannot write"), path, failure);
    }
}

struct TSwitch {
    const char* word;
    bool perUser;
    bool install;
};

constexpr TSwitch Switches[] = {
    {"REGSERVER", false, true},
    {"UNREGSERVER", false, false},
    {"REGSERVERPERUSER", true, true},
    {"UNREGSERVERPERUSER", true, false},
};

const TSwitch* SwitchOf(const QStringList& params)
{
    for (const QString& param : params) {
        // A bare "-" or a word without a leading dash or slash is no switch and is passed over;
        // "/regserver" and "-RegServer" both match.
        if (param.size() < 2 || (param[0] != u'-' && param[0] != u'/'))
            continue;
        for (const TSwitch& s : Switches)
            if (param.mid(1).compare(QLatin1String(s.word), Qt::CaseInsensitive) == 0)
                return &s;
    }
    return nullptr;
}

}  // namespace

QString ServiceFolder(bool perUser)
{
    if (!perUser)
        return QStringLiteral("/usr/local/share/dbus-1/services");
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as unset.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/dbus-1/services");
}

QString ServiceFileText(const QString& busName, const QString& programPath)
{
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 -Automation\n").arg(busName, ExecWord(programPath));
}

void WriteServiceFiles(const QString& folder, const QString& programPath)
{
    // mkpath returns only true or false, so errno is cleared first; if it is still 0 after a
    // failure, EIO is reported.
    errno = 0;
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("Cannot create the folder"), folder, errno != 0 ? errno : EIO);
    for (const QString& name : BusNames)
        WriteAtomically(ServiceFile(folder, name), ServiceFileText(name, programPath).toUtf8());
}

void RemoveServiceFiles(const QString& folder)
{
    for (const QString& name : BusNames) {
        const QString path = ServiceFile(folder, name);
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            Fail(QStringLiteral("Cannot remove"), path, errno);
    }
}

int RunRegistration(const QStringList& params, const QString& programPath)
{
    const TSwitch* s = SwitchOf(params);
    if (s == nullptr)
        return 1;
    const QString folder = ServiceFolder(s->perUser);
    try {
        if (s->install)
            WriteServiceFiles(folder, programPath);
        else
            RemoveServiceFiles(folder);
    } catch (const EFileError& e) {
        std::fprintf(stderr, "lectiora: the automation server was not %s: %s\n",
                     s->install ? "registered" : "unregistered", qPrintable(FileErrorText(e)));
        return 1;
    }
    return 0;
}
