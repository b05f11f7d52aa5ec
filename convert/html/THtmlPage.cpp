/*
 * Bytes are written to the file FExport names, and Close commits them to FPath only once they are
 * flushed without error. ReplaceFirst reads FPath itself, so it needs Close before it.
 */
#include "convert/html/THtmlPage.h"

#include "platform/Errors.h"

#include <cerrno>

THtmlPage::THtmlPage(const QString& path) : FPath(path), FExport(path), FFile(FExport.Path())
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError("cannot create " + path.toStdString(), EACCES);
}

void THtmlPage::Write(const QByteArray& bytes)
{
    if (FFile.write(bytes) != bytes.size())
        throw EFileError("cannot write " + FPath.toStdString(), EIO);
}

void THtmlPage::Close()
{
    // A second Close, or one after Erase, commits nothing.
    if (!FFile.isOpen())
        return;
    // Buffered bytes may fail only here, so the result is kept until after the close.
    const bool flushed = FFile.flush();
    FFile.close();
    if (!flushed || FFile.error() != QFileDevice::NoError)
        throw EFileError("cannot write " + FPath.toStdString(), EIO);
    FExport.Commit();
}

void THtmlPage::Erase()
{
    FFile.close();
    FExport.Drop();
}

void THtmlPage::ReplaceFirst(const QByteArray& from, const QByteArray& to)
{
    QFile file(FPath);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError("cannot read " + FPath.toStdString(), EIO);
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype at = bytes.indexOf(from);
    // Without a match the file is not rewritten.
    if (at < 0)
        return;
    bytes.replace(at, from.size(), to);
    WriteExportFile(FPath, bytes);
}
