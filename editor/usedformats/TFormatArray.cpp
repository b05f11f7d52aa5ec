/*
 * Keeps a sorted list of used formats with their places in step with the text, and carries out
 * changes on all places of one format. Read fills the list once through the derived class's
 * AddText, which files its findings with FindOrInsert and AddOccurrence. After an edit, FileChange
 * shifts the stored places and has only the affected stretch read again. ItemIndex follows the
 * list box, while CurIndex marks the format being worked on; Selected must set it before
 * RewriteAll is called. The view learns of changes through OnListChanged and OnSelect.
 */
#include "editor/usedformats/TFormatArray.h"

#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndo.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "editor/usedformats/TUsedFormats.h"
#include "editor/window/TDChild.h"

TFormatArray::TFormatArray(TDatei& ADatei, TUsedFormats& AOwner) : D(ADatei), Owner(AOwner) {}

TFormatArray::~TFormatArray() = default;

TDCFile* TFormatArray::Part(int32_t part) const
{
    return D.GetDCFile(part);
}

int32_t TFormatArray::PartCount() const
{
    return D.GetDCFileCount();
}

// Clearing FInitialised makes the next Read fill the list anew; ListChanged then drops the
// selection, which no longer has an entry.
void TFormatArray::Empty()
{
    Frm.clear();
    CurIndex = -1;
    FInitialised = false;
    ListChanged();
}

void TFormatArray::Read()
{
    if (FInitialised)
        return;
    TBusyGuard busy;
    FInitialised = true;
    for (int32_t part = 0; part < PartCount(); ++part)
        if (TDCFile* F = Part(part))
            AddText(part, 1, F->PosLast() - 4);
}

QString TFormatArray::Hint(int32_t i) const
{
    return i >= 0 && i < Count() ? Format(i).AsString() : QString();
}

void TFormatArray::ListChanged()
{
    // Corrected before the callback, because the view selects the row given by ItemIndex while
    // refilling.
    if (ItemIndex >= Count())
        ItemIndex = -1;
    if (OnListChanged)
        OnListChanged();
}

void TFormatArray::InsertAt(int32_t i, std::unique_ptr<TFormatType> fmt)
{
    Frm.insert(Frm.begin() + i, std::move(fmt));
    // Keeps CurIndex on the same format when an entry is put before it or in its place.
    if (CurIndex >= i)
        ++CurIndex;
}

void TFormatArray::RemoveAt(int32_t i)
{
    Frm.erase(Frm.begin() + i);
    if (CurIndex == i)
        CurIndex = -1;
    else if (CurIndex > i)
        --CurIndex;
}

// Ordinal order of template names; within a name the shorter description
// first, so the template's own format (no description) leads.
int32_t TFormatArray::FindOrInsert(std::unique_ptr<TFormatType> fmt,
                                   const std::function<bool(const TFormatType&)>& equal)
{
    // An equal entry is reused and fmt is discarded; the caller goes on with the returned index.
    for (int32_t i = 0; i < Count(); ++i)
        if (Frm[size_t(i)]->VorlID == fmt->VorlID && equal(*Frm[size_t(i)]))
            return i;
    // Appended first, because TemplateName works by index and so needs the entry in the list
    // before its sorted place can be found.
    InsertAt(Count(), std::move(fmt));
    const int32_t added = Count() - 1;
    const QString name = TemplateName(added);
    const qsizetype length = Frm[size_t(added)]->AsString().size();
    int32_t at = 0;
    while (at < added && TemplateName(at) < name)
        ++at;
    // With descriptions of 0, 12 and 30 characters under one name, a new one of 20 passes the
    // first two and lands before the 30.
    while (at < added && TemplateName(at) == name && Frm[size_t(at)]->AsString().size() < length)
        ++at;
    if (at != added) {
        std::unique_ptr<TFormatType> moved = std::move(Frm[size_t(added)]);
        RemoveAt(added);
        InsertAt(at, std::move(moved));
    }
    return at;
}

void TFormatArray::AddOccurrence(int32_t i, int32_t part, int32_t first, int32_t last)
{
    // A Diff of 0 moves nothing; the call only frees the stretch in the other entries. Entries
    // emptied by it stay until RemoveEmpty, so that index i remains valid here.
    for (int32_t k = 0; k < Count(); ++k)
        if (k != i)
            Frm[size_t(k)]->Occ.Shift(part, first, 0, last);
    Frm[size_t(i)]->Occ.Add(part, first, last);
}

void TFormatArray::RemoveEmpty()
{
    // Runs backwards, since a removal moves up the entries behind it.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (Frm[size_t(i)]->Occ.IsEmpty())
            RemoveAt(i);
}

void TFormatArray::CaretMove(int32_t part, int32_t N)
{
    // Stays -1 when no entry holds the position, and OnSelect then clears the selection in the
    // view.
    ItemIndex = -1;
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (Frm[size_t(i)]->Occ.Contains(part, N)) {
            ItemIndex = i;
            break;
        }
    if (OnSelect)
        OnSelect();
}

void TFormatArray::FileChange(int32_t part, int32_t N, int32_t M, int32_t Diff)
{
    // The stored places must be in new positions before AddText adds more. With N = 100, M = 110
    // and Diff = -4, the stretch read again is 100 to 106, unless AdjustRange widens it.
    for (auto& f : Frm)
        f->Occ.Shift(part, N, Diff, M);
    RemoveEmpty();
    AdjustRange(part, N, M, Diff);
    AddText(part, N, M + Diff);
}

void TFormatArray::ShowInstance(int32_t i, int32_t j)
{
    // Callers may pass an index that leads nowhere, as Move does with the result of Previous or
    // Next; nothing happens then.
    if (i < 0 || i >= Count() || j < 0 || j >= Format(i).Occ.Count())
        return;
    const TOccurrence o = Format(i).Occ[j];
    TDCFile* F = Part(o.Part);
    if (F == nullptr)
        return;
    auto* W = dynamic_cast<TDChild*>(F->OpenWindow());
    if (W == nullptr)
        return;
    W->GotoPos(AdjustPos(o.Last), o.First);
    W->UpdateAbsatz();
}

void TFormatArray::Move(bool back, TDChild* W)
{
    if (W == nullptr || ItemIndex < 0 || ItemIndex >= Count())
        return;
    int32_t part = -1;
    // The part's index is found by comparing addresses. It stays -1 when the window shows a part
    // of another document, and the command ends.
    for (int32_t p = 0; p < PartCount(); ++p)
        if (Part(p) == &W->Part())
            part = p;
    if (part < 0)
        return;
    const TOccurrenceList& occ = Format(ItemIndex).Occ;
    const int32_t pos = W->GetPosCaret();
    ShowInstance(ItemIndex, back ? occ.Previous(part, pos) : occ.Next(part, pos));
}

void TFormatArray::DblClick()
{
    if (ItemIndex >= 0)
        ShowInstance(ItemIndex, 0);
}

TFormatType* TFormatArray::Selected()
{
    if (ItemIndex < 0 || ItemIndex >= Count())
        return nullptr;
    CurIndex = ItemIndex;
    return Frm[size_t(CurIndex)].get();
}

void TFormatArray::TellFormatChange()
{
    // Raised around the call so that the owner can tell this notice from a format change made
    // elsewhere.
    Owner.SelfChange = true;
    D.OnFormatChange();
    Owner.SelfChange = false;
}

std::unique_ptr<TUndo> TFormatArray::RecordedFormatChange(const std::function<bool()>& change)
{
    auto undo = std::make_unique<TUndoDocumentFormat>();
    // The record takes the format before the change and again after it. When change reports false,
    // the record is dropped and the document is not told.
    undo->Prepare1(*D.Format, -1, -1);
    if (!change())
        return nullptr;
    undo->Prepare2(*D.Format, true);
    TellFormatChange();
    return undo;
}

// Last to first: a rewrite moves only the text after it, so the places
// still to come keep their positions.
void TFormatArray::RewriteAll(const std::function<void(TDCFile&, const TOccurrence&)>& rewrite, int32_t step,
                              std::unique_ptr<TUndo> Undo)
{
    // A copy, because the rewrites change the text and with it the entry's own list of places.
    const std::vector<TOccurrence> places = Format(CurIndex).Occ.Items();
    if (places.size() > 20)
        Owner.Lock();
    try {
        for (auto o = places.rbegin(); o != places.rend(); ++o)
            if (TDCFile* F = Part(o->Part))
                rewrite(*F, *o);
    } catch (...) {
        Owner.Unlock();
        throw;
    }
    Owner.Unlock();
    // A change to the document's format brings its own record; without one, the step closes over
    // the text changes alone.
    if (Undo)
        D.AddUndo(std::move(Undo), step);
    else
        D.SetUndo(step, false);
}
