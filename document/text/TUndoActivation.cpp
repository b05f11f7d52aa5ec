/*
 * An undo record for a switch between parts: both part indexes, and the caret and mark of the part
 * left. Its reader is registered during static initialization, so that a record can be created
 * before its fields are read.
 */
#include "document/text/TUndoActivation.h"

#include "core/files/TypedStream.h"
#include "document/text/TDChildBas.h"
#include "document/text/TDCFile.h"

namespace {

std::unique_ptr<TUndo> NewUndoActivation()
{
    return std::make_unique<TUndoActivation>();
}

const bool Registered = (TUndo::RegisterReader(TUndo::ciUndoActivation, &NewUndoActivation), true);

}  // namespace

TUndoActivation::TUndoActivation(TDCFile* AFrom, TDCFile* ATo)
{
    (void)Registered;
    // A source without a window leaves F1, Caret and Mark at their defaults.
    if (AFrom != nullptr && AFrom->Wnd != nullptr) {
        F1 = AFrom->DCFileIndex();
        Caret = AFrom->Wnd->PosAtCaret();
        Mark = AFrom->Wnd->PosAtMark();
    }
    if (ATo != nullptr)
        F2 = ATo->DCFileIndex();
}

void TUndoActivation::ReadFromStream(QIODevice& S)
{
    // Same order as in WriteToStream; change both together.
    F1 = StreamReadInteger(S);
    F2 = StreamReadInteger(S);
    Caret = StreamReadInteger(S);
    Mark = StreamReadInteger(S);
}

void TUndoActivation::WriteToStream(QIODevice& S) const
{
    StreamWriteInteger(S, F1);
    StreamWriteInteger(S, F2);
    StreamWriteInteger(S, Caret);
    StreamWriteInteger(S, Mark);
}
