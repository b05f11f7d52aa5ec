/*
 * Takes a snapshot of the document's next redo and undo steps as captions and turns a chosen line
 * into that many Undo calls; the lines are not refreshed after Perform.
 */
#include "dialogs/undolist/TUndoList.h"

#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"

TUndoList::TUndoList(TDatei& D) : FDatei(D)
{
    for (int32_t i = 0; i < MaxSteps; ++i) {
        const int32_t id = D.GetRedoID(i);
        if (id <= 0)
            break;
        // Step 0 is the nearest, and prepending leaves it last, next to the undo lines.
        FLines.prepend(GetRedoCaption(id, true));
    }
    FUndoI = Count();
    for (int32_t i = 0; i < MaxSteps; ++i) {
        const int32_t id = D.GetUndoID(i);
        if (id <= 0)
            break;
        FLines.append(GetUndoCaption(id, true));
    }
}

int32_t TUndoList::FirstSelection() const
{
    return FUndoI < Count() ? FUndoI : FUndoI - 1;
}

bool TUndoList::IsMarked(int32_t line, int32_t selected) const
{
    if (selected < 0 || selected >= Count() || line < 0 || line >= Count())
        return false;
    if (IsRedo(selected))
        return line >= selected && line < FUndoI;
    return line >= FUndoI && line <= selected;
}

void TUndoList::Perform(int32_t line) const
{
    if (line < 0 || line >= Count())
        return;
    const bool redo = IsRedo(line);
    const int32_t steps = redo ? FUndoI - line : line - FUndoI + 1;
    for (int32_t i = 0; i < steps; ++i)
        FDatei.Undo(redo);
}
