#pragma once

#include "document/text/store/TUndo.h"

#include <cstdint>

class TDCFile;

// The undo record of a switch of the active window between the parts of a
// document: which part's window was left (with its caret and mark then) and
// which became active. Parts are named by their index in the document.
// Payload: F1, F2, Caret, Mark (int32 each, little-endian).
class TUndoActivation : public TUndo {
public:
    TUndoActivation() = default;  // empty, for the stream reader
    // AFrom and ATo may be nullptr; a part without a window counts as none.
    TUndoActivation(TDCFile* AFrom, TDCFile* ATo);

    void ReadFromStream(QIODevice& S) override;
    void WriteToStream(QIODevice& S) const override;
    int32_t ClassIndex() const override { return ciUndoActivation; }
    // Activates the window of part F1 again (the active window's part of
    // this document when F1 is unknown) and puts its caret back.
    std::unique_ptr<TUndo> Apply(TDateiBasic& D, bool Redo, TUpdateInfo& UI) override;
    // A following activation record always folds in: a leave and the
    // activation after it become one switch.
    bool Merge(TDateiBasic& D, TUndo& AU) override;

    int32_t F1 = -1;     // part whose window was left; -1 none known
    int32_t F2 = -1;     // part whose window became active; -1 none known
    int32_t Caret = -1;  // of the left window at the switch
    int32_t Mark = -1;
};
