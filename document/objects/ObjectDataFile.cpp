/*
 * Gathers byte ranges at the end of a data file and reads them back. The append functions move to
 * the end of the target, note its size, write, and note the size again; those two sizes are the
 * range they return. Failures there raise EFileError, while ReadDataRange answers them with an
 * empty array.
 */
#include "document/objects/ObjectDataFile.h"

#include "core/files/TempFiles.h"
#include "platform/Errors.h"

#include <QFile>
#include <cerrno>
#include <limits>

namespace {

constexpr qint64 CopyBlock = qint64(1) << 20;

[[noreturn]] void Fail(const char* what)
{
    throw EFileError(what, EIO);
}

int32_t PositionOf(QFile& target)
{
    const qint64 end = target.size();
    // Ranges hold int32_t offsets, so an end past 2147483647 raises an error instead of wrapping
    // to a negative position.
    if (end > std::numeric_limits<int32_t>::max())
        Fail("the object data file outgrew 2 GiB");
    return int32_t(end);
}

void CopyBytes(QFile& from, qint64 count, QFile& target)
{
    while (count > 0) {
        const QByteArray block = from.read(std::min(count, CopyBlock));
        // Bytes are still owed at this point, so an empty read means that the source ended early
        // or failed.
        if (block.isEmpty())
            Fail("the object data file cannot be read");
        if (target.write(block) != block.size())
            Fail("the object data file cannot be written");
        count -= block.size();
    }
}

}  // namespace

TObjectDataRange AppendDataRange(const QString& dataFile, int32_t a1, int32_t a2, QFile& target)
{
    QFile from(dataFile);
    if (!from.open(QIODevice::ReadOnly) || !from.seek(a1))
        Fail("the object data file cannot be read");
    if (!target.seek(target.size()))
        Fail("the object data file cannot be written");
    TObjectDataRange range;
    range.A1 = PositionOf(target);
    CopyBytes(from, qint64(a2) - a1, target);
    range.A2 = PositionOf(target);
    return range;
}

TObjectDataRange AppendWholeFile(const QString& source, QFile& target)
{
    // A missing source has size 0 here and fails only when AppendDataRange opens it.
    const qint64 size = QFile(source).size();
    if (size > std::numeric_limits<int32_t>::max())
        Fail("the object is too large");
    return AppendDataRange(source, 0, int32_t(size), target);
}

void OpenNewDataFile(QFile& file)
{
    file.setFileName(NewTempFileName());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        Fail("no temporary file for the object data");
}

TObjectDataRange AppendBytes(const QByteArray& bytes, QFile& target)
{
    if (!target.seek(target.size()))
        Fail("the object data file cannot be written");
    TObjectDataRange range;
    range.A1 = PositionOf(target);
    if (target.write(bytes) != bytes.size())
        Fail("the object data file cannot be written");
    range.A2 = PositionOf(target);
    return range;
}

QByteArray ReadDataRange(const QString& dataFile, int32_t a1, int32_t a2)
{
    QFile from(dataFile);
    // With a1 at least 0 and a2 not below it, a2 - a1 further down cannot overflow; a default
    // range of -1 is turned away here.
    if (a1 < 0 || a2 < a1 || !from.open(QIODevice::ReadOnly) || !from.seek(a1))
        return QByteArray();
    const QByteArray bytes = from.read(qint64(a2) - a1);
    // A short read is dropped whole: the caller gets the full range or nothing.
    return bytes.size() == a2 - a1 ? bytes : QByteArray();
}
