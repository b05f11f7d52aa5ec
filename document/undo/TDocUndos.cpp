#include "document/undo/TDocUndos.h"

#include "document/TDatei.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "document/text/store/TUpdateInfo.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace {

QString Caption(int32_t plainID, int32_t stepID, int32_t ID, bool NoAmpersand)
{
    QString caption = ID < 2 ? LoadStr(plainID) : LoadStr(stepID).replace(QLatin1String("%s"), LoadStr(ID));
    if (NoAmpersand) {
        const qsizetype ampersand = caption.indexOf(u'&');
        if (ampersand >= 0)
            caption.remove(ampersand, 1);
    }
    return caption;
}

}  // namespace

TDocUndos::TDocUndos(TDateiBasic& ADatei)
    : FDatei(ADatei), FU(std::make_unique<TDocUndoStream>()), FR(std::make_unique<TDocUndoStream>())
{
}

TDocUndos::~TDocUndos() = default;

void TDocUndos::Add(std::unique_ptr<TUndo> AU, std::unique_ptr<TUndo> once)
{
    if (FOperating || !AU)
        return;
    int64_t start = 0;
    std::unique_ptr<TUndo> newest = FU->ReadLast(start);
    // A window switch changes nothing: it goes with the step an edit has
    // begun and never begins one, so that switching windows leaves the
    // undo list as it was and no undo merely moves the caret.
    if (AU->ClassIndex() == TUndo::ciUndoActivation && (!newest || newest->Stop > 0))
        return;
    // A record from before the innermost frozen section takes nothing made
    // inside it: that change must stay undoable on its own.
    const bool mayMerge = newest && start >= FrozenFloor();
    // One write for both records: the stream never holds the one without
    // the other.
    if (mayMerge && newest->Merge(FDatei, *AU)) {
        FU->ReplaceFrom(start, OnceAhead(once.get(), false) + TUndo::Framed(*newest));
    } else {
        AU->Stop = 0;
        const bool begins = !mayMerge || newest->Stop > 0;
        if (begins)
            ++FStepSerial;
        FU->Append(OnceAhead(once.get(), begins) + TUndo::Framed(*AU));
    }
    KnowHeld(once.get());
    FR->Clear();
}

void TDocUndos::AddToNewestStepOnce(std::unique_ptr<TUndo> AU)
{
    if (FOperating || !AU)
        return;
    const QByteArray record = OnceAhead(AU.get(), FU->IsEmpty());
    if (!record.isEmpty()) {
        InsertBeforeNewest(record);
        FR->Clear();
    }
    KnowHeld(AU.get());
}

// The framed record when the step it goes into (a new one, or the newest)
// holds none of its class yet; empty otherwise.
QByteArray TDocUndos::OnceAhead(TUndo* once, bool newStep)
{
    if (once == nullptr)
        return QByteArray();
    const int32_t classIndex = once->ClassIndex();
    const bool held = !newStep && ((FOnce && FOnce->Serial == FStepSerial && FOnce->ClassIndex == classIndex) ||
                                   NewestStepHolds(classIndex));
    if (held)
        return QByteArray();
    once->Stop = 0;
    return TUndo::Framed(*once);
}

void TDocUndos::KnowHeld(TUndo* once)
{
    if (once != nullptr)
        FOnce = TOnce{FStepSerial, once->ClassIndex()};
}

// The newest record belongs to the step even when it closes it; the walk
// ends at the closing record before, or where undo stops in a frozen
// section.
bool TDocUndos::NewestStepHolds(int32_t classIndex)
{
    const int64_t floor = FrozenFloor();
    for (int64_t end = FU->size(); end > floor;) {
        const int64_t start = FU->RecordBefore(end);
        if (start < floor)
            break;
        uint32_t length = 0;
        int32_t stop = 0;
        FU->ReadHeader(start, length, stop);
        if (stop > 0 && end < FU->size())
            break;
        if (FU->ReadClassIndex(start) == classIndex)
            return true;
        end = start;
    }
    return false;
}

// Ahead of the newest record, which keeps its Stop; after it when it lies
// where undo does not reach (before the innermost frozen section).
void TDocUndos::InsertBeforeNewest(const QByteArray& record)
{
    const int64_t start = FU->IsEmpty() ? -1 : FU->RecordBefore(FU->size());
    if (start < FrozenFloor()) {
        FU->Append(record);
        ++FStepSerial;
        return;
    }
    FU->ReplaceFrom(start, record + FU->ReadAt(start, FU->size() - start));
}

void TDocUndos::SetUndo(int32_t ID, bool InRedo)
{
    if (FOperating)
        return;
    if (!InRedo) {
        FR->Clear();
        FRedoFrozen = false;
    }
    FU->SetStop(ID);
    Constrain();
}

bool TDocUndos::HasOpenStep()
{
    int64_t start = 0;
    return !FU->IsEmpty() && FU->NewestStop(start) == 0;
}

int32_t TDocUndos::ReopenNewestStep()
{
    if (FOperating || !HasUndoStep() || HasOpenStep())
        return 0;
    const int32_t id = FU->GetID(0);
    FU->ClearStop();
    return id;
}

bool TDocUndos::HasUndoStep() const
{
    return !FU->IsEmpty() && !IsFrozenAtStart();
}

bool TDocUndos::IsFrozenAtStart() const
{
    return !FFreezes.empty() && FU->size() <= int64_t(FFreezes.back());
}

bool TDocUndos::CanUndo() const
{
    return HasUndoStep();
}

bool TDocUndos::CanRedo() const
{
    return !FR->IsEmpty() && !FRedoFrozen;
}

void TDocUndos::Undo(bool Redo)
{
    if (Redo ? FR->IsEmpty() : !HasUndoStep()) {
        TAppContext::Current().UI().Beep();
        return;
    }
    ++FStepSerial;
    FOperating = true;
    TUpdateInfo info(FDatei.GetDCFileCount());
    try {
        if (Redo)
            RunSteps(*FR, *FU, true, info);
        else
            RunSteps(*FU, *FR, false, info);
    } catch (...) {
        FinishRun(info);
        throw;
    }
    FinishRun(info);
}

// Takes the newest step of source record by record; the step id found on
// the way (the Stop of its first record, or of the first that has one)
// closes the inverses on target.
void TDocUndos::RunSteps(TDocUndoStream& source, TDocUndoStream& target, bool Redo, TUpdateInfo& info)
{
    int32_t stepID = 0;
    for (;;) {
        int64_t start = 0;
        std::unique_ptr<TUndo> record = source.ReadLast(start);
        if (!record)
            break;
        if (++info.nUR == BusyFrom)
            TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Busy);
        if (stepID < 1)
            stepID = record->Stop;
        if (record->Stop > 0 && info.nUR > 1)
            break;  // it closes the step before
        MoveRecord(*record, target, Redo, info);
        source.CutAt(start);
        // Only now: a caption asked for while the record applied (a repaint)
        // may have read the step's id into the cache again.
        if (record->Stop > 0 && !source.UIDs.empty())
            source.UIDs.pop_back();
        if (IsFrozenAtStart())
            break;
    }
    target.SetStop(stepID);
}

// When the inverse cannot be written the change is taken back, so the
// record stays true to the document where it still lies.
void TDocUndos::MoveRecord(TUndo& record, TDocUndoStream& target, bool Redo, TUpdateInfo& info)
{
    std::unique_ptr<TUndo> inverse = record.Apply(FDatei, Redo, info);
    if (!inverse)
        return;
    inverse->Stop = 0;
    try {
        target.Append(TUndo::Framed(*inverse));
    } catch (const EFileError&) {
        inverse->Apply(FDatei, !Redo, info);
        throw;
    }
}

void TDocUndos::FinishRun(TUpdateInfo& info)
{
    FOperating = false;
    if (info.nUR >= BusyFrom)
        TAppContext::Current().UI().SetScreenCursor(TScreenCursor::Default);
    if (info.Doc)
        FDatei.Update();
    const int32_t parts = std::min(int32_t(info.Files.size()), FDatei.GetDCFileCount());
    for (int32_t i = 0; i < parts; ++i) {
        TDCFile* part = FDatei.GetDCFile(i);
        const TUpdateInfo::TFileInfo& file = info.Files[size_t(i)];
        if (part == nullptr)
            continue;
        if (file.Upd) {
            --part->WindowUpdate;
            part->WndUpdate();
        }
        // Placed as a jump: the caret is drawn there and scrolled into view.
        if (file.Crt > 0 && part->Wnd != nullptr)
            part->Wnd->GotoPos(file.Crt, file.Mrk);
    }
}

void TDocUndos::Freeze()
{
    FFreezes.push_back(uint32_t(FU->size()));
    FRedoFrozen = true;
    ++FStepSerial;
}

void TDocUndos::Unfreeze()
{
    if (FFreezes.empty())
        return;
    FFreezes.pop_back();
    FR->Clear();
    FRedoFrozen = false;
    ++FStepSerial;
}

void TDocUndos::LendChanges()
{
    if (FLent)
        throw EQrxError("the undo store lends changes twice");
    auto redo = std::make_unique<TDocUndoStream>();
    const bool redoFrozen = FRedoFrozen;
    Freeze();
    std::swap(redo, FR);
    FLent = TLent{std::move(redo), redoFrozen};
}

// The section and the redo steps come back also when taking back fails.
void TDocUndos::TakeBackLent()
{
    if (!FLent)
        return;
    const auto restore = [this] {
        FFreezes.pop_back();
        FR = std::move(FLent->Redo);
        FRedoFrozen = FLent->RedoFrozen;
        FLent.reset();
        ++FStepSerial;
    };
    try {
        RollBackFrozen();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TDocUndos::RollBackFrozen()
{
    if (FFreezes.empty())
        return;
    const int64_t mark = int64_t(FFreezes.back());
    ++FStepSerial;
    FOperating = true;
    TUpdateInfo info(FDatei.GetDCFileCount());
    try {
        for (;;) {
            int64_t start = 0;
            std::unique_ptr<TUndo> record = FU->ReadLast(start);
            if (!record || start < mark)
                break;
            record->Apply(FDatei, false, info);
            FU->CutAt(start);
        }
    } catch (...) {
        FinishRun(info);
        throw;
    }
    FinishRun(info);
}

void TDocUndos::Clear()
{
    FU->Clear();
    FR->Clear();
    ++FStepSerial;
}

void TDocUndos::Constrain()
{
    if (!FFreezes.empty() || FU->size() <= CapTrigger)
        return;
    const int64_t cut = CapCut();
    if (cut <= 0)
        return;
    auto kept = std::make_unique<TDocUndoStream>();
    kept->AppendFrom(*FU, cut, FU->size());
    if (!kept->IsEmpty())
        kept->UIDs.push_back(FU->GetID(0));
    FU = std::move(kept);
    ++FStepSerial;
}

// The end of the last step-closing record that begins before the limit,
// walking forwards; the walk stops at the first closing record at or after
// it. 0 when there is none.
int64_t TDocUndos::CapCut()
{
    const int64_t limit = FU->size() - CapKeep;
    int64_t cut = 0;
    for (int64_t pos = 0; pos < FU->size();) {
        uint32_t length = 0;
        int32_t stop = 0;
        FU->ReadHeader(pos, length, stop);
        if (stop > 0) {
            if (pos >= limit)
                break;
            cut = pos + length;
        }
        pos += length;
    }
    return cut;
}

std::vector<std::unique_ptr<TUndo>> TDocUndos::Records()
{
    std::vector<std::unique_ptr<TUndo>> records;
    FU->seek(0);
    while (std::unique_ptr<TUndo> record = TUndo::ReadRecord(*FU))
        records.push_back(std::move(record));
    FU->seek(FU->size());
    return records;
}

TDatei& UndoDocument(TDateiBasic& D)
{
    auto* document = dynamic_cast<TDatei*>(&D);
    if (document == nullptr)
        throw EQrxError("an undo record of a document applied elsewhere");
    return *document;
}

QString GetUndoCaption(int32_t ID, bool NoAmpersand)
{
    return Caption(TUndoSteps::CaptionUndo, TUndoSteps::CaptionUndoStep, ID, NoAmpersand);
}

QString GetRedoCaption(int32_t ID, bool NoAmpersand)
{
    return Caption(TUndoSteps::CaptionRedo, TUndoSteps::CaptionRedoStep, ID, NoAmpersand);
}
