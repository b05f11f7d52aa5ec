#include "reference/DefaultCollationTable.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Debian's table is about 2 MB; a source far beyond is not a table.
constexpr qint64 MaxSourceBytes = 64 * 1024 * 1024;

QByteArray WithoutComments(const QByteArray& source)
{
    QByteArray result;
    result.reserve(source.size());
    bool comment = false;
    for (const char c : source) {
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
    QSaveFile out(QDir(Folder).filePath(InstalledName));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(WithoutComments(content));
    return out.commit();
}

}  // namespace DefaultCollationTable
