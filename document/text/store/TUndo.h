#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>

class QIODevice;
class TDateiBasic;
class TUpdateInfo;

// Set by the macro player while a macro plays: closed steps then take no
// further typing into their records.
bool& MacroPlaying();

// One entry of a document's undo or redo stream. Streams are plain runs of
// records without a header; each record is framed as
//
//   offset 0           length L (uint32, both length fields included)
//   offset 4           Stop (int32; 0 inside a step, else the step id)
//   offset 8           class index (int32, see TUndoClass)
//   offset 12          the payload of the record's class
//   offset L-4         length L again
//
// all little-endian, so a stream can be walked forwards by the leading
// lengths and backwards by the trailing ones. The classes other than
// TUndoFile live with the editor and register their readers here.
class TUndo {
public:
    enum TUndoClass : int32_t {
        ciUndoFile = 0, ciUndoWordChanges = 1, ciUndoActivation = 2, ciUndoDocumentFormat = 3, ciUndoSigla = 4,
    };
    static constexpr int32_t ClassCount = 5;
    using TReader = std::unique_ptr<TUndo> (*)();  // a new empty record of one class

    virtual ~TUndo() = default;

    int32_t Stop = 0;  // 0 inside a step; above 0 closes the step with this id

    virtual void ReadFromStream(QIODevice& S) = 0;
    virtual void WriteToStream(QIODevice& S) const = 0;
    virtual int32_t ClassIndex() const = 0;  // -1 for a class outside the table
    // Changes the document back (or forward, with Redo) and notes in UI
    // what the windows must show afterwards; returns the inverse record,
    // or none when the record refused.
    virtual std::unique_ptr<TUndo> Apply(TDateiBasic& D, bool Redo, TUpdateInfo& UI) = 0;
    // True when this record, the newest of the undo stream, has taken over
    // the effect of AU, which is then not stored.
    virtual bool Merge(TDateiBasic& D, TUndo& AU) { return false; }

    // Writes the framed record at the stream's position and leaves the
    // stream at its end.
    static void WriteRecord(const TUndo& U, QIODevice& S);
    // The framed record as bytes, ready to be written in one piece.
    static QByteArray Framed(const TUndo& U);
    // The record starting at the stream's position; none when not even its
    // leading length can be read. Throws EStreamReadError for a record cut
    // short or of a class that has no reader.
    static std::unique_ptr<TUndo> ReadRecord(QIODevice& S);
    // The newest record, or none for an empty stream; the stream is left at
    // that record's start.
    static std::unique_ptr<TUndo> ReadLastRecord(QIODevice& S);
    // Moves back over count records; false when the start came first.
    static bool SkipBack(QIODevice& S, int32_t count);
    // The Stop of the record at the stream's position, which is kept.
    static int32_t PeekStop(QIODevice& S);

    static void RegisterReader(int32_t classIndex, TReader reader);
};
