#pragma once

#include "document/undo/TDocUndoStream.h"
#include "document/text/store/TUndo.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TDatei;
class TDateiBasic;
class TUpdateInfo;

// A shown document's undo store: the undo stream U and the redo stream R,
// each a temporary file of framed records (TDocUndoStream). Records are
// grouped into steps; a step ends with a record whose Stop is the step's
// string-table id. Undo takes the newest step of U, applies its records
// newest first and writes their inverses into R; redo goes from R to U.
// A new record first offers itself to the newest record of U, so runs of
// typing fold into one record.
//
// Frozen sections (nested) keep undo to what was done inside the innermost
// one. U is cut back to about 16 MiB, at a step boundary, when a closed
// step leaves it above 32 MiB.
//
// Failures of the files raise EFileError and leave both streams readable
// with the steps they held; exceptions of a record's Apply pass on after
// the run has tidied up.
class TDocUndos {
public:
    static constexpr int64_t CapTrigger = 32 << 20;  // bytes of U beyond which a closed step cuts it
    static constexpr int64_t CapKeep = 16 << 20;     // bytes of U about kept by the cut
    static constexpr int32_t BusyFrom = 10;          // records of a run from which the busy cursor shows

    explicit TDocUndos(TDateiBasic& ADatei);
    ~TDocUndos();
    TDocUndos(const TDocUndos&) = delete;
    TDocUndos& operator=(const TDocUndos&) = delete;

    // Takes AU: folds it into the newest record of U or appends it, and ends
    // the redo history. Dropped while Operating, and a window switch also
    // when no step is open. A record given as once goes into AU's step
    // ahead of it, with the same write, unless that step holds a record of
    // its class already.
    void Add(std::unique_ptr<TUndo> AU, std::unique_ptr<TUndo> once = nullptr);
    // Closes the current step under ID (renames it when it is closed).
    void SetUndo(int32_t ID, bool InRedo);
    // Undoes (or redoes) one step; beeps when there is none.
    void Undo(bool Redo);
    bool CanUndo() const;
    bool CanRedo() const;
    // Records were added since the last step was closed.
    bool HasOpenStep();
    // Adds AU to the newest step unless that step, as far as undo reaches
    // into it, holds a record of AU's class already. It goes in ahead of the
    // step's newest record, which so still absorbs what follows; it begins
    // a step in an empty store. Ends the redo history; nothing while
    // Operating.
    void AddToNewestStepOnce(std::unique_ptr<TUndo> AU);
    // Opens the newest step again, so that the records added next join it,
    // and gives its id for closing it again; 0 when a step is open, there
    // is none to open (or none since the innermost frozen section began),
    // or an undo runs.
    int32_t ReopenNewestStep();
    void Freeze();
    void Unfreeze();
    // Takes back every record of U made inside the innermost frozen
    // section, newest first, and keeps no inverse: the document is as it
    // was when the section began, and nothing of it can be redone.
    void RollBackFrozen();
    // The changes made from LendChanges on are only lent: TakeBackLent
    // takes them back, newest first, keeping no inverse, and both lists are
    // as they were before, the redo steps included. Meanwhile undo reaches
    // nothing from before. One lending at a time.
    void LendChanges();
    void TakeBackLent();
    void Clear();
    void Constrain();
    // The id of the i-th newest step of U or R (0 the next to take); -1 none.
    int32_t GetUndoID(int32_t i) { return FU->GetID(i); }
    int32_t GetRedoID(int32_t i) { return FR->GetID(i); }
    bool Operating() const { return FOperating; }

    bool IsEmpty() const { return FU->IsEmpty() && FR->IsEmpty(); }
    // The records of U, oldest first.
    std::vector<std::unique_ptr<TUndo>> Records();
    TDocUndoStream& U() { return *FU; }
    TDocUndoStream& R() { return *FR; }

private:
    bool HasUndoStep() const;
    bool IsFrozenAtStart() const;
    int64_t FrozenFloor() const { return FFreezes.empty() ? 0 : int64_t(FFreezes.back()); }
    bool NewestStepHolds(int32_t classIndex);
    QByteArray OnceAhead(TUndo* once, bool newStep);
    void KnowHeld(TUndo* once);
    void InsertBeforeNewest(const QByteArray& record);
    void RunSteps(TDocUndoStream& source, TDocUndoStream& target, bool Redo, TUpdateInfo& info);
    void MoveRecord(TUndo& record, TDocUndoStream& target, bool Redo, TUpdateInfo& info);
    void FinishRun(TUpdateInfo& info);
    int64_t CapCut();

    TDateiBasic& FDatei;                   // not owned; owns this store
    std::unique_ptr<TDocUndoStream> FU;    // undo stream
    std::unique_ptr<TDocUndoStream> FR;    // redo stream
    bool FOperating = false;
    std::vector<uint32_t> FFreezes;        // size of U when each open section began, innermost last
    bool FRedoFrozen = false;              // R holds steps from before the innermost section
    // Counts the changes of which step is the newest: a step begun, a run,
    // a section opened or closed, the store emptied.
    uint64_t FStepSerial = 0;
    struct TOnce {
        uint64_t Serial;
        int32_t ClassIndex;
    };
    std::optional<TOnce> FOnce;            // the newest step known to hold a record of that class
    struct TLent {
        std::unique_ptr<TDocUndoStream> Redo;  // the redo steps set aside
        bool RedoFrozen;
    };
    std::optional<TLent> FLent;
};

// The document behind the TDateiBasic a record is applied to; raises
// EQrxError for anything else.
TDatei& UndoDocument(TDateiBasic& D);

// The menu captions of the next undo and redo step named by a step id;
// NoAmpersand drops the first "&" of the caption only.
QString GetUndoCaption(int32_t ID, bool NoAmpersand);
QString GetRedoCaption(int32_t ID, bool NoAmpersand);
