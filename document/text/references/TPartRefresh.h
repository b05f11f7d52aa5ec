#pragma once

#include "document/text/part/TDCFile.h"

#include <QString>
#include <cstdint>
#include <functional>

class TDocumentEvents;
class TProgress;
class TTxtFile;

// The shared frame of a part's long refreshes: window updates held for the
// pass, the main text's word monitoring off for a renumbering, and the
// progress display with its Abort question.
namespace PartRefresh {

// No repaint while a pass works; one repaint when it ends, however it ends.
class TWindowUpdateHeld {
public:
    explicit TWindowUpdateHeld(TDCFile& part) : FPart(part) { ++FPart.WindowUpdate; }
    ~TWindowUpdateHeld()
    {
        --FPart.WindowUpdate;
        FPart.WndUpdate();
    }
    TWindowUpdateHeld(const TWindowUpdateHeld&) = delete;
    TWindowUpdateHeld& operator=(const TWindowUpdateHeld&) = delete;

private:
    TDCFile& FPart;
};

// Renumbering must not move references: the main text's word monitoring
// is off for the scope and restored however the scope ends.
class TMonitorWordsOff {
public:
    explicit TMonitorWordsOff(TDCFile* text);
    ~TMonitorWordsOff();
    TMonitorWordsOff(const TMonitorWordsOff&) = delete;
    TMonitorWordsOff& operator=(const TMonitorWordsOff&) = delete;

private:
    TTxtFile* FText = nullptr;
    bool FWas = false;
};

// The caption of a part's progress display: the kind's name (string Typ)
// and its number when above 0.
QString Caption(int32_t Typ, int32_t Nr);

// Moves the gauge whenever the position advanced by a hundredth of the
// part, keeps the display alive every fifth step and tells whether the
// pass is to end: Abort pressed and confirmed by AbortRequest (none: at
// once).
class TPassProgress {
public:
    TPassProgress(TDCFile& part, TProgress& progress, std::function<bool()> abortRequest);
    bool Step(int32_t A);

private:
    TProgress& FProgress;
    std::function<bool()> FAbortRequest;
    int32_t FLength;
    int32_t FLastGauge = 0;
    int32_t FSteps = 0;
};

// The document's change handling as any part reaches it; a stand-in that
// does nothing for a part without a document.
TDocumentEvents& Events(TDCFile& part);

// The part is not to be changed: its store or its document is read-only.
bool IsReadOnly(TDCFile& part);

}  // namespace PartRefresh
