#pragma once

#include <cstdint>

// Counts that other work watches so as not to interleave with the user's
// answer or a long operation: the open progress dialogs (a document refuses
// to close unless forced, background pagination waits) and the modal
// phases of message boxes and dialogs (pagination waits). Held per
// application context, so every test starts at 0.
int32_t ProcDlgCount();
void RaiseProcDlgCount();
void LowerProcDlgCount();

int32_t ModalPhaseCount();
void ModalStarted();
void ModalFinished();

// A modal phase for the lifetime of the object, also when the box throws.
class TModalPhase {
public:
    TModalPhase() { ModalStarted(); }
    ~TModalPhase() { ModalFinished(); }
    TModalPhase(const TModalPhase&) = delete;
    TModalPhase& operator=(const TModalPhase&) = delete;
};
