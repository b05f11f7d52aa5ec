#pragma once

#include "core/witnesses/TChangeWord.h"
#include "document/text/store/TUndo.h"

#include <vector>

// An undo record of a document's queue of word changes as it stood before
// a step: undoing puts the queue back, so entries and main text agree again.
// Payload: the record count (int32), then W1, W21, W22 (int32 each) per record.
class TUndoWordChanges : public TUndo {
public:
    TUndoWordChanges() = default;  // empty, for the stream reader
    explicit TUndoWordChanges(std::vector<TChangeWord> changes) : Changes(std::move(changes)) {}

    void ReadFromStream(QIODevice& S) override;
    void WriteToStream(QIODevice& S) const override;
    int32_t ClassIndex() const override { return ciUndoWordChanges; }
    // Puts this queue in place, undoing or redoing alike; the inverse holds
    // the queue it replaces. A redo step so brings back the queue exactly as
    // the undo found it, the queued changes before the step included. Every
    // window of the document is redrawn.
    std::unique_ptr<TUndo> Apply(TDateiBasic& D, bool Redo, TUpdateInfo& UI) override;

    std::vector<TChangeWord> Changes;
};
