#pragma once

#include "editor/window/TCommandArg.h"

#include <cstdint>

class TDatei;
class TDCFile;
class TDChild;
class TDChildCommandOps;
class TWindowHost;

// One command on its way through a document window: the window drops it
// when minimised, or when its part is locked and the command modifies; it
// is recorded; the window's class takes its own ids, and any other id goes
// to the document. Lives for one command.
class TDChildCommand {
public:
    explicit TDChildCommand(TDChild& W);

    intptr_t Perform(int32_t id, const TCommandArg& arg);

    // The run-wide confirmation of the repair warning.
    static bool& RepairConfirmed();
    // Records command id with its argument as the recorder keeps it:
    // numbers as LParam, the rest as typed data; nothing while a macro plays.
    static void RecordItem(TWindowHost& host, int32_t id, const TCommandArg& arg, bool repeatable);
    // The find's not-found message, naming the kind of text searched.
    static void ShowFindNotFound();

private:
    bool Refused(int32_t id) const;
    uint8_t WindowKind() const;
    void Take(int32_t id, const TCommandArg& arg);
    bool TakeClipboardCommand(int32_t id, const TCommandArg& arg);
    void Operate(int32_t id, const TCommandArg& arg);
    void CloseStep(int32_t id);
    void RunDialog(int32_t id);
    void ApplyResult(int32_t applies, const TCommandArg& result);
    void WithPartNumber(int32_t id, const TCommandArg& arg);
    void RepeatOrRedo();
    void ToggleLock();
    void SetViewMode(uint8_t mode);
    void SetBookmark(int32_t n);
    void GotoBookmark(int32_t n);
    void SynchronizeDocument();
    bool SiglaRefused() const;
    void InsertIndexField();
    void OpenCharmap();
    void InsertBiblioField(int32_t id);
    void Find(int32_t id);
    void ShowNotFound(int32_t id);
    void ReplaceAndFindAgain();
    void RepairReferences(int32_t count);
    int32_t FirstWord() const;

    TDChild& W;
    TDCFile* F;                 // not owned
    TDatei* D;                  // not owned
    TWindowHost& FHost;
    TDChildCommandOps& FOps;
};
