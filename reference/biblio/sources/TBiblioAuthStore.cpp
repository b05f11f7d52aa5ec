/*
 * Keeps the authorisation values of a library source as "name=value" lines in a file only its
 * owner can read. The constructor loads the file into a map, lookups use the map, and each
 * SetValue rewrites the whole file. Writing goes through a temporary file that is renamed over the
 * old one.
 */
#include "reference/biblio/sources/TBiblioAuthStore.h"

#include "core/GeneralProcs.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A store holds a key and an id; anything larger is not ours.
constexpr qint64 MaxAuthStoreBytes = 64 * 1024;

void MakePrivateFolder(const QString& folder)
{
    // mkpath accepts a folder that already exists, so the mode is set each time; chmod affects
    // only the last folder of the path.
    if (!QDir().mkpath(folder))
        throw EQrxError("cannot create " + folder.toStdString());
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        throw EQrxError("cannot protect " + folder.toStdString());
}

void WriteAllPrivate(int fd, const QByteArray& data)
{
    // write may take only part of the data, so the loop goes on from done. An interrupted call is
    // repeated, while a result of 0 counts as failure and cannot loop forever.
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EQrxError("cannot write the authorisation store");
        done += n;
    }
}

}  // namespace

TBiblioAuthStore::TBiblioAuthStore(QString path) : FPath(std::move(path))
{
    Read();
}

QString TBiblioAuthStore::PathOf(int32_t sourceType)
{
    return QDir::cleanPath(GetAppDataSubDir(QStringLiteral("Biblio")) + QStringLiteral("/auth/Auth") +
                           QString::number(sourceType) + QStringLiteral(".conf"));
}

QString TBiblioAuthStore::Value(const QString& name) const
{
    return FValues.value(name);
}

void TBiblioAuthStore::SetValue(const QString& name, const QString& value)
{
    // An empty value removes the name, so no line is written for it.
    if (value.isEmpty())
        FValues.remove(name);
    else
        FValues.insert(name, value);
    Write();
}

void TBiblioAuthStore::Read()
{
    QFile file(FPath);
    // A file that is missing, unreadable or too large leaves the store empty without an error.
    if (file.size() > MaxAuthStoreBytes || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The first "=" separates, so a value may contain more of them: "a=b=c" gives "b=c". Lines
        // without a name are skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            FValues.insert(QString::fromUtf8(line.left(eq)).trimmed(), QString::fromUtf8(line.mid(eq + 1)).trimmed());
    }
}

void TBiblioAuthStore::Write() const
{
    MakePrivateFolder(QFileInfo(FPath).absolutePath());
    QByteArray data;
    for (auto it = FValues.begin(); it != FValues.end(); ++it)
        data += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    const QByteArray target = QFile::encodeName(FPath);
    const QByteArray temp = target + ".tmp";
    ::unlink(temp.constData());
    // O_EXCL demands a new file, which is why a leftover temporary file is unlinked first.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EQrxError("cannot create the authorisation store");
    try {
        WriteAllPrivate(fd, data);
        // fsync comes before the rename, so the new contents reach the disk before they replace
        // the old file.
        if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0)
            throw EQrxError("cannot write the authorisation store");
    } catch (...) {
        ::close(fd);
        ::unlink(temp.constData());
        throw;
    }
    ::close(fd);
    if (::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        throw EQrxError("cannot replace the authorisation store");
    }
}
