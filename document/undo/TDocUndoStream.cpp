#include "document/undo/TDocUndoStream.h"

#include "core/files/TempFiles.h"
#include "core/files/TypedStream.h"
#include "document/text/store/TUndo.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace {

constexpr int64_t CopyBlock = 1 << 20;  // bytes per block when copying between streams
constexpr uint32_t FrameBytes = 16;     // two lengths, Stop and class index

TFileOps& Files()
{
    return TAppContext::Current().Files();
}

int32_t Int32At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

}  // namespace

TDocUndoStream::TDocUndoStream()
{
    FName = NewTempFileName();
    FFd = Files().Open(FName, O_RDWR);
    if (FFd < 0) {
        const int error = errno;
        Files().Unlink(FName);
        throw EFileError("cannot open the undo stream " + FName.toStdString(), error);
    }
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TDocUndoStream::~TDocUndoStream()
{
    close();
    Files().Close(FFd);
    Files().Unlink(FName);
}

void TDocUndoStream::Clear()
{
    UIDs.clear();
    CutAt(0);
}

void TDocUndoStream::Append(const QByteArray& bytes)
{
    WriteAt(FSize, bytes);
    FSize += bytes.size();
}

void TDocUndoStream::ReplaceFrom(int64_t start, const QByteArray& bytes)
{
    const QByteArray before = ReadAt(start, FSize - start);
    try {
        WriteAt(start, bytes);
    } catch (const EFileError&) {
        // Put back what may have been overwritten; when even that fails the
        // stream ends before it, still whole, one record shorter.
        try {
            WriteAt(start, before);
        } catch (const EFileError&) {
            FSize = start;
            UIDs.clear();
        }
        throw;
    }
    FSize = start + bytes.size();
    ShrinkFile();
}

void TDocUndoStream::CutAt(int64_t size)
{
    if (size >= FSize)
        return;
    FSize = std::max<int64_t>(size, 0);
    if (pos() > FSize)
        seek(FSize);
    ShrinkFile();
}

// The file is only made as short as the stream to give space back; when
// that fails the stream is still right, since nothing beyond its length is
// ever read. A file no longer than the stream is left alone: typing merges
// each key into the newest record, and a truncation per key costs a
// metadata write.
void TDocUndoStream::ShrinkFile()
{
    if (FFileBytes <= FSize)
        return;
    if (Files().FTruncate(FFd, off_t(FSize)) == 0)
        FFileBytes = FSize;
}

void TDocUndoStream::AppendFrom(TDocUndoStream& source, int64_t from, int64_t to)
{
    for (int64_t p = from; p < to; p += CopyBlock)
        Append(source.ReadAt(p, std::min(CopyBlock, to - p)));
}

QByteArray TDocUndoStream::ReadAt(int64_t pos, int64_t count)
{
    if (pos < 0 || count < 0 || pos + count > FSize)
        throw EStreamReadError();
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    if (count > 0 && PReadAll(Files(), FFd, bytes.data(), size_t(count), off_t(pos)) != count)
        throw EStreamReadError();
    return bytes;
}

void TDocUndoStream::WriteAt(int64_t pos, const QByteArray& bytes)
{
    // counted before the write: a write that fails may still have lengthened the file
    FFileBytes = std::max<int64_t>(FFileBytes, pos + bytes.size());
    const ssize_t done = PWriteAll(Files(), FFd, bytes.constData(), size_t(bytes.size()), off_t(pos));
    if (done != bytes.size())
        throw EFileError("cannot write the undo stream " + FName.toStdString(), done < 0 ? int(-done) : ENOSPC);
}

void TDocUndoStream::ReadHeader(int64_t start, uint32_t& length, int32_t& stop)
{
    const QByteArray head = ReadAt(start, 8);
    length = uint32_t(Int32At(head, 0));
    stop = Int32At(head, 4);
    if (length < FrameBytes || start + int64_t(length) > FSize)
        throw EStreamReadError();
}

int32_t TDocUndoStream::ReadClassIndex(int64_t start)
{
    return Int32At(ReadAt(start + 8, 4), 0);
}

int64_t TDocUndoStream::RecordBefore(int64_t end)
{
    const uint32_t length = uint32_t(Int32At(ReadAt(end - 4, 4), 0));
    if (length < FrameBytes || int64_t(length) > end)
        throw EStreamReadError();
    return end - int64_t(length);
}

// The record is read whole with one call and parsed in memory.
std::unique_ptr<TUndo> TDocUndoStream::ReadLast(int64_t& start)
{
    if (FSize < 4)
        return nullptr;
    start = RecordBefore(FSize);
    QBuffer record;
    record.setData(ReadAt(start, FSize - start));
    record.open(QIODevice::ReadOnly);
    return TUndo::ReadRecord(record);
}

int32_t TDocUndoStream::NewestStop(int64_t& start)
{
    start = RecordBefore(FSize);
    uint32_t length = 0;
    int32_t stop = 0;
    ReadHeader(start, length, stop);
    return stop;
}

void TDocUndoStream::SetStop(int32_t ID)
{
    if (FSize == 0)
        return;
    int64_t start = 0;
    const int32_t old = NewestStop(start);
    QByteArray stop(4, Qt::Uninitialized);
    qToLittleEndian<int32_t>(ID, stop.data());
    WriteAt(start + 4, stop);
    if (old == 0)
        UIDs.push_back(ID);
    else if (!UIDs.empty())
        UIDs.back() = ID;
}

void TDocUndoStream::ClearStop()
{
    if (FSize == 0)
        return;
    int64_t start = 0;
    if (NewestStop(start) == 0)
        return;
    WriteAt(start + 4, QByteArray(4, '\0'));
    if (!UIDs.empty())
        UIDs.pop_back();
}

int32_t TDocUndoStream::GetID(int32_t i)
{
    if (i < 0)
        return -1;
    if (int32_t(UIDs.size()) < i + 1) {
        UIDs.clear();
        for (int64_t end = FSize; end >= 4 && int32_t(UIDs.size()) < i + 1;) {
            const int64_t start = RecordBefore(end);
            uint32_t length = 0;
            int32_t stop = 0;
            ReadHeader(start, length, stop);
            if (stop > 0)
                UIDs.push_back(stop);
            end = start;
        }
        std::reverse(UIDs.begin(), UIDs.end());
    }
    return i < int32_t(UIDs.size()) ? UIDs[UIDs.size() - 1 - size_t(i)] : -1;
}

qint64 TDocUndoStream::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min<qint64>(maxSize, FSize - pos());
    if (count <= 0)
        return 0;
    const ssize_t done = PReadAll(Files(), FFd, data, size_t(count), off_t(pos()));
    return done < 0 ? -1 : qint64(done);
}

// Writing through the device is for callers that frame records themselves;
// the store writes whole records with Append instead.
qint64 TDocUndoStream::writeData(const char* data, qint64 maxSize)
{
    FFileBytes = std::max<int64_t>(FFileBytes, pos() + maxSize);
    const ssize_t done = PWriteAll(Files(), FFd, data, size_t(maxSize), off_t(pos()));
    if (done < 0)
        return -1;
    FSize = std::max<int64_t>(FSize, pos() + done);
    return qint64(done);
}
