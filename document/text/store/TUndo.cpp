/*
 * Frames undo records and reads them back from a seekable stream. The length at both ends of a
 * record lets ReadRecord check it going forwards and SkipBack step over it from behind, so the
 * newest record is found from the stream's end. The class index in the frame picks the function
 * that makes the empty record, which then reads its own payload.
 */
#include "document/text/store/TUndo.h"

#include "core/files/TypedStream.h"
#include "document/text/store/TUndoFile.h"

#include <QBuffer>
#include <QIODevice>
#include <array>

namespace {

constexpr int64_t FrameBytes = 16;  // two lengths, Stop and class index

std::unique_ptr<TUndo> NewUndoFile()
{
    return std::make_unique<TUndoFile>();
}

std::array<TUndo::TReader, TUndo::ClassCount>& Readers()
{
    // Only class 0 has a reader from the start; the other entries stay null until RegisterReader
    // fills them.
    static std::array<TUndo::TReader, TUndo::ClassCount> readers = {&NewUndoFile};
    return readers;
}

}  // namespace

bool& MacroPlaying()
{
    static bool playing = false;
    return playing;
}

void TUndo::RegisterReader(int32_t classIndex, TReader reader)
{
    if (classIndex >= 0 && classIndex < ClassCount)
        Readers()[size_t(classIndex)] = reader;
}

void TUndo::WriteRecord(const TUndo& U, QIODevice& S)
{
    const int64_t start = S.pos();
    // Holds the place of the length, which is known only once the payload is written.
    StreamWriteCardinal(S, 0);
    StreamWriteInteger(S, U.Stop);
    StreamWriteInteger(S, U.ClassIndex());
    U.WriteToStream(S);
    // The 4 stands for the trailing length still to come: a payload of 10 bytes gives 22 + 4 = 26.
    const uint32_t length = uint32_t(S.pos() - start + 4);
    StreamWriteCardinal(S, length);
    const int64_t end = S.pos();
    S.seek(start);
    StreamWriteCardinal(S, length);
    S.seek(end);
}

QByteArray TUndo::Framed(const TUndo& U)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    WriteRecord(U, bytes);
    return bytes.data();
}

std::unique_ptr<TUndo> TUndo::ReadRecord(QIODevice& S)
{
    const int64_t start = S.pos();
    if (S.size() - start < 4)
        return nullptr;
    const uint32_t length = StreamReadCardinal(S);
    if (length < FrameBytes || start + int64_t(length) > S.size())
        throw EStreamReadError();
    const int32_t stop = StreamReadInteger(S);
    const int32_t classIndex = StreamReadInteger(S);
    if (classIndex < 0 || classIndex >= ClassCount || Readers()[size_t(classIndex)] == nullptr)
        throw EStreamReadError();
    std::unique_ptr<TUndo> record = Readers()[size_t(classIndex)]();
    record->Stop = stop;
    record->ReadFromStream(S);
    // The payload must end exactly where the trailing length begins, so a reader that took too few
    // or too many bytes is noticed here.
    if (S.pos() != start + int64_t(length) - 4 || StreamReadCardinal(S) != length)
        throw EStreamReadError();
    return record;
}

bool TUndo::SkipBack(QIODevice& S, int32_t count)
{
    for (; count > 0; --count) {
        const int64_t pos = S.pos();
        if (pos < 4)
            return false;
        S.seek(pos - 4);
        const uint32_t length = StreamReadCardinal(S);
        if (length < FrameBytes || int64_t(length) > pos)
            throw EStreamReadError();
        // From position 100 with length 26, this lands at 74, the record's start.
        S.seek(pos - int64_t(length));
    }
    return true;
}

std::unique_ptr<TUndo> TUndo::ReadLastRecord(QIODevice& S)
{
    S.seek(S.size());
    if (!SkipBack(S, 1))
        return nullptr;
    const int64_t start = S.pos();
    std::unique_ptr<TUndo> record = ReadRecord(S);
    S.seek(start);
    return record;
}

int32_t TUndo::PeekStop(QIODevice& S)
{
    const int64_t start = S.pos();
    S.seek(start + 4);
    const int32_t stop = StreamReadInteger(S);
    S.seek(start);
    return stop;
}
