#pragma once

#include <QStringList>
#include <cstdint>

class TDatei;

// The lines of a document's undo and redo list: up to MaxSteps redo steps
// with the nearest last, then up to MaxSteps undo steps with the most
// recent first, each as its menu caption without the ampersand. A line
// stands for itself and every step between it and the boundary UndoI:
// choosing it redoes or undoes them all.
class TUndoList {
public:
    static constexpr int32_t MaxSteps = 10;

    explicit TUndoList(TDatei& D);

    const QStringList& Lines() const { return FLines; }
    int32_t Count() const { return int32_t(FLines.size()); }
    // The number of redo lines: the index of the first undo line.
    int32_t UndoI() const { return FUndoI; }
    bool IsRedo(int32_t line) const { return line >= 0 && line < FUndoI; }
    // The most recent undo step, else the nearest redo step; -1 when empty.
    int32_t FirstSelection() const;
    // Whether choosing selected would take back or redo line.
    bool IsMarked(int32_t line, int32_t selected) const;
    // Undoes or redoes every step up to line; nothing for a line outside.
    void Perform(int32_t line) const;

private:
    TDatei& FDatei;
    QStringList FLines;
    int32_t FUndoI = 0;
};
