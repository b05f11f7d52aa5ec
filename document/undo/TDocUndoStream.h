#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TUndo;

// One of the two streams of an undo store: a new temporary file ("QRX"
// name in the temp folder), read and written through the platform's file
// seam, deleted with the stream. Holds framed undo records one after the
// other (see TUndo), and a cache of the step ids of its newest steps.
//
// The stream's length is kept here, not taken from the file: a write that
// fails leaves the length where it was, so whatever the failed write left
// beyond it is never read and the stream stays whole. Every change writes
// a whole record (or a whole Stop field) with one call and raises EFileError
// when it fails, with the stream as before.
class TDocUndoStream : public QIODevice {
public:
    TDocUndoStream();  // raises EFileError when no file can be made
    ~TDocUndoStream() override;
    TDocUndoStream(const TDocUndoStream&) = delete;
    TDocUndoStream& operator=(const TDocUndoStream&) = delete;

    QString FileName() const { return FName; }
    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }
    bool IsEmpty() const { return FSize == 0; }

    // No records and no cached ids.
    void Clear();
    // Appends bytes at the end.
    void Append(const QByteArray& bytes);
    // Writes bytes at start and ends the stream right after them; on failure
    // the bytes that were there are put back.
    void ReplaceFrom(int64_t start, const QByteArray& bytes);
    // Ends the stream at size (never lengthens it).
    void CutAt(int64_t size);
    // count bytes from pos; raises EStreamReadError beyond the stream.
    QByteArray ReadAt(int64_t pos, int64_t count);
    // Appends bytes [from, to) of another stream, in blocks.
    void AppendFrom(TDocUndoStream& source, int64_t from, int64_t to);

    // The newest record and its start; none for an empty stream.
    std::unique_ptr<TUndo> ReadLast(int64_t& start);
    // The length and Stop of the record starting at start.
    void ReadHeader(int64_t start, uint32_t& length, int32_t& stop);
    // The class index of the record starting at start.
    int32_t ReadClassIndex(int64_t start);
    // The start of the record that ends at end; raises EStreamReadError for
    // a length that leads outside the stream.
    int64_t RecordBefore(int64_t end);
    // The Stop of the newest record of a stream that has one, and its start.
    int32_t NewestStop(int64_t& start);

    // Closes the newest step under ID, or renames it when it is closed.
    void SetStop(int32_t ID);
    // Takes the Stop off the newest record: its step is open again.
    void ClearStop();
    // The id of the i-th newest step (0 the newest); -1 when there are fewer.
    int32_t GetID(int32_t i);

    std::vector<int32_t> UIDs;  // ids of the newest steps, oldest first; never more than the steps

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void WriteAt(int64_t pos, const QByteArray& bytes);  // raises EFileError
    void ShrinkFile();

    QString FName;
    int FFd = -1;
    int64_t FSize = 0;       // bytes of the stream; the file may hold more
    int64_t FFileBytes = 0;  // the file's length at most: where the furthest write ended, or the last cut
};
