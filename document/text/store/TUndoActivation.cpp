/*
 * Remembers a switch between the part windows of a document and goes back on it when applied. The
 * constructor notes the part left, with its caret and mark, and the part entered. Apply builds the
 * opposite record, activates the earlier window and hands the caret to TUpdateInfo instead of
 * setting it itself. Merge joins neighbouring records into one switch.
 */
#include "document/text/store/TUndoActivation.h"

#include "core/files/TypedStream.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TPartEnvironment.h"
#include "document/text/store/TUpdateInfo.h"

namespace {

std::unique_ptr<TUndo> NewUndoActivation()
{
    return std::make_unique<TUndoActivation>();
}

// Runs during static initialisation, so that the class is registered for reading by its index. The
// comma expression gives the call a value to initialise the constant with.
const bool Registered = (TUndo::RegisterReader(TUndo::ciUndoActivation, &NewUndoActivation), true);

}  // namespace

TUndoActivation::TUndoActivation(TDCFile* AFrom, TDCFile* ATo)
{
    (void)Registered;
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

namespace {

// The part of the active document window when that window shows D.
TDCFile* ActivePartOf(TDateiBasic& D)
{
    TDChildBas* active = TPartEnvironment::Current().ActiveWindow();
    TDCFile* part = active != nullptr ? active->File() : nullptr;
    return part != nullptr && part->D == &D ? part : nullptr;
}

}  // namespace

std::unique_ptr<TUndo> TUndoActivation::Apply(TDateiBasic& D, bool, TUpdateInfo& UI)
{
    TDCFile* target = F1 >= 0 ? D.GetDCFile(F1) : ActivePartOf(D);
    TDCFile* other = F2 >= 0 ? D.GetDCFile(F2) : nullptr;
    // The parts are swapped: undoing a switch from 2 to 5 yields one from 5 to 2, with the caret
    // part 5 has now.
    auto inverse = std::make_unique<TUndoActivation>(other, target);
    if (target == nullptr)
        return inverse;
    if (TDChildBas* window = target->OpenWindow())
        TPartEnvironment::Current().ActivateWindow(*window);
    TUpdateInfo::TFileInfo* info = UI.File(F1);
    if (info != nullptr && Caret >= 0) {
        info->Crt = Caret;
        info->Mrk = Mark;
    }
    return inverse;
}

bool TUndoActivation::Merge(TDateiBasic&, TUndo& AU)
{
    const auto* A = dynamic_cast<const TUndoActivation*>(&AU);
    if (A == nullptr)
        return false;
    // The newest arrival wins, while the first known departure keeps its caret: F1, F2 of 2, -1
    // followed by -1, 5 become 2, 5.
    if (A->F2 >= 0)
        F2 = A->F2;
    if (F1 < 0)
        F1 = A->F1;
    return true;
}
