#pragma once

#include "document/undo/TUndoAnsiStrFormat.h"

// An undo record of a change of the document's sigla list, kept as a delta
// of the list's text form.
class TUndoSigla : public TUndoAnsiStrFormat {
public:
    TUndoSigla() = default;
    TUndoSigla(const QByteArray& OldFormat, const QByteArray& NewFormat) : TUndoAnsiStrFormat(OldFormat, NewFormat) {}

    QByteArray FormatToString(TDateiFormat& Format) override;
    int32_t ClassIndex() const override { return ciUndoSigla; }
    // Reads the sigla back from their text before the change.
    std::unique_ptr<TUndo> Apply(TDateiBasic& D, bool Redo, TUpdateInfo& UI) override;
    // A following sigla change folds in (the two deltas composed, as for
    // format changes); a record of another class never does.
    bool Merge(TDateiBasic& D, TUndo& AU) override;
};
