#pragma once

#include "document/text/store/TUndo.h"

#include <QByteArray>
#include <cstdint>

class TDCFile;

// The undo record of one text change in one part: applying it puts Txt
// between N and M. It is made as the inverse of the change about to happen.
// Payload: Fl, N, M, Caret, Mark (int32 each), then Txt as an int32 length
// and its bytes, little-endian.
class TUndoFile : public TUndo {
public:
    TUndoFile() = default;  // empty, for the stream reader
    // Describes the replacement of the bytes between AN and AM by the
    // zero-terminated PC that AFl is about to make, as its inverse. Must be
    // made before the part's text changes.
    TUndoFile(TDCFile& AFl, int32_t AN, int32_t AM, const char* PC);

    void ReadFromStream(QIODevice& S) override;
    void WriteToStream(QIODevice& S) const override;
    int32_t ClassIndex() const override { return ciUndoFile; }
    // Puts Txt between N and M of part Fl; the inverse captures what was
    // there. A part that takes no undo refuses with the warning beep.
    std::unique_ptr<TUndo> Apply(TDateiBasic& D, bool Redo, TUpdateInfo& UI) override;
    // Folds AU, a change of the same part that touches this one, into this
    // record; after a closed step only a change of the same kind, outside a
    // macro.
    bool Merge(TDateiBasic& D, TUndo& AU) override;

    int32_t Fl = 0;      // the part's index in its document
    int32_t N = 0;       // last kept position before the range
    int32_t M = 0;       // first kept position after it
    int32_t Caret = -1;  // of the part's window before the change; -1 without one
    int32_t Mark = -1;   // -1: no selection or no window
    QByteArray Txt;      // the bytes that go between N and M
};
