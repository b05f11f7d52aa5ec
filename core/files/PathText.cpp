#include "core/files/PathText.h"

#include <QCoreApplication>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Index of the last character that ends the folder part: a delimiter or
// the drive colon; -1 when there is none.
qsizetype FolderEnd(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsPathDelim(path[i]) || path[i] == u':')
            return i;
    }
    return -1;
}

QString FolderOf(const QString& path)
{
    return path.left(FolderEnd(path) + 1);
}

// Index of the "." that starts the extension of the last name; -1 when the
// name has none.
qsizetype ExtensionStart(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > FolderEnd(path) ? dot : -1;
}

// The last position inside the common prefix where both texts hold a path
// delimiter; -1 when there is none.
qsizetype LastCommonDelimiter(const QString& a, const QString& b)
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        if (IsPathDelim(a[i]))
            last = i;
    }
    return last;
}

bool IsLockedByAnother(int fd)
{
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return true;
    flock(fd, LOCK_UN);
    return false;
}

}  // namespace

QString WithFileExt(const QString& fileName, const QString& newExt)
{
    const qsizetype dot = ExtensionStart(fileName);
    QString name = dot < 0 ? fileName : fileName.left(dot);
    if (!newExt.isEmpty() && !newExt.startsWith(u'.'))
        name += u'.';
    return name + newExt;
}

QString ExtractFileBaseName(const QString& path)
{
    const qsizetype start = FolderEnd(path) + 1;
    const qsizetype dot = ExtensionStart(path);
    return path.mid(start, dot < 0 ? -1 : dot - start);
}

QChar PathDelimOf(const QString& path)
{
    return path.contains(u'/') ? u'/' : u'\\';
}

bool IsPathDelim(QChar c)
{
    return c == u'/' || c == u'\\';
}

QString MakeRelativePath(const QString& baseFile, const QString& target)
{
    if (baseFile.size() <= 2 || target.size() < 3 || baseFile[0] != target[0] ||
        baseFile.indexOf(u':') != target.indexOf(u':'))
        return target;
    const QString folder = FolderOf(baseFile);
    const QChar delim = PathDelimOf(baseFile);
    const qsizetype common = LastCommonDelimiter(folder, target);
    QString relative;
    for (qsizetype i = common + 1; i < folder.size(); ++i) {
        if (IsPathDelim(folder[i]))
            relative += QStringLiteral("..") + delim;
    }
    return relative + target.mid(common + 1);
}

QString ExpandRelativePath(const QString& baseFile, const QString& relPath)
{
    // "/" starts an absolute path here as a drive or "\\server" does there.
    if (relPath.size() > 1 && (relPath.contains(u':') || relPath.startsWith(QStringLiteral("\\\\"))))
        return relPath;
    if (relPath.startsWith(u'/'))
        return relPath;
    const QChar delim = PathDelimOf(baseFile);
    const QString up = delim + QStringLiteral("..") + delim;
    QString text = FolderOf(baseFile) + relPath;
    for (qsizetype at = text.indexOf(up); at > 0; at = text.indexOf(up)) {
        const qsizetype componentStart = text.lastIndexOf(delim, at - 1) + 1;
        // A leading ".." has nothing left to cancel, and a drive is no
        // folder to leave.
        const QString component = text.mid(componentStart, at - componentStart);
        if (component == u".." || component.endsWith(u':'))
            break;
        text.remove(componentStart, at + up.size() - componentStart);
    }
    return text;
}

bool FileIsLocked(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool locked = IsLockedByAnother(fd);
    ::close(fd);
    return locked;
}

void FreeAndDeleteFile(std::unique_ptr<QFile>& stream)
{
    std::unique_ptr<QFile> file = std::move(stream);
    if (!file)
        return;
    const QString name = file->fileName();
    file.reset();
    QFile::remove(name);
}

bool IsSwitchText(const QString& param)
{
    if (param.size() < 2)
        return false;
    if (param[0] == u'-')
        return true;
    if (param[0] != u'/')
        return false;
    // Absolute paths begin with "/" here: only "/X" and the automation
    // keywords are switches, so "/home/a.qrx" stays a file.
    static const QStringList keywords = {QStringLiteral("REGSERVER"), QStringLiteral("UNREGSERVER"),
                                         QStringLiteral("REGSERVERPERUSER"), QStringLiteral("UNREGSERVERPERUSER"),
                                         QStringLiteral("AUTOMATION"), QStringLiteral("EMBEDDING")};
    return param.size() == 2 || keywords.contains(param.mid(1), Qt::CaseInsensitive);
}

bool IsSwitchParam(int32_t n)
{
    if (QCoreApplication::instance() == nullptr)
        return false;
    const QStringList arguments = QCoreApplication::arguments();
    if (n < 0 || n >= arguments.size())
        return false;
    return IsSwitchText(arguments[n]);
}
