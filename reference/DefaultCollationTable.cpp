/*
 * Copies a collation table from its source file into a folder, dropping the comments and changing
 * the line ends on the way. The source is read whole and filtered in memory before the target is
 * written, so a failed read leaves the target untouched.
 */
#include "reference/DefaultCollationTable.h"

#include "document/container/TExportFile.h"

#include <QDir>
#include <QFile>

namespace {

// Debian's table is about 2 MB; a source far beyond is not a table.
constexpr qint64 MaxSourceBytes = 64 * 1024 * 1024;

QByteArray WithoutComments(const QByteArray& source)
{
    QByteArray result;
    result.reserve(source.size());
    bool comment = false;
    for (const char c : source) {
        // Tested before the comment flag, so a line feed survives even inside a comment: "a#b",
        // line feed, "c" becomes "a", CR LF, "c".
        if (c == '\n') {
            comment = false;
            result += "\r\n";
        } else if (c == '#') {
            comment = true;
        } else if (!comment) {
            result += c;
        }
    }
    return result;
}

}  // namespace

namespace DefaultCollationTable {

bool Install(const QString& Source, const QString& Folder)
{
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly) || in.size() > MaxSourceBytes)
        return false;
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    WriteExportFile(QDir(Folder).filePath(InstalledName), WithoutComments(content));
    return true;
}

}  // namespace DefaultCollationTable
