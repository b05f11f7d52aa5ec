/*
 * Shared helpers for passes that refresh a part: a scoped switch for word monitoring, the progress
 * caption, progress with abort handling, and access to the document's events and read-only state.
 */
#include "document/text/references/TPartRefresh.h"

#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace PartRefresh {

TMonitorWordsOff::TMonitorWordsOff(TDCFile* text) : FText(dynamic_cast<TTxtFile*>(text))
{
    if (FText == nullptr)
        return;
    FWas = FText->MonitorWords();
    FText->SetMonitorWords(false);
}

// Puts back the state found at construction, so nested holders do not switch monitoring on too
// early.
TMonitorWordsOff::~TMonitorWordsOff()
{
    if (FText != nullptr)
        FText->SetMonitorWords(FWas);
}

QString Caption(int32_t Typ, int32_t Nr)
{
    QString caption = LoadStr(Typ);
    if (Nr > 0)
        caption += u' ' + QString::number(Nr);
    return caption;
}

// A length of at least 1 keeps the division in Step valid for an empty part.
TPassProgress::TPassProgress(TDCFile& part, TProgress& progress, std::function<bool()> abortRequest)
    : FProgress(progress), FAbortRequest(std::move(abortRequest)), FLength(std::max(part.PosLast(), 1))
{
}

bool TPassProgress::Step(int32_t A)
{
    if (++FSteps % 5 == 0)
        FProgress.Check();
    // The gauge moves only after about a hundredth of the part, for example 50 positions in a
    // length of 5000.
    if (A - FLastGauge >= FLength / 100) {
        FProgress.SetProzent(double(A) / FLength);
        FLastGauge = A;
    }
    if (!FProgress.Aborted())
        return false;
    // Without a callback an abort is final; a callback that returns false withdraws it, and the
    // pass goes on.
    if (!FAbortRequest || FAbortRequest())
        return true;
    FProgress.ClearAborted();
    return false;
}

TDocumentEvents& Events(TDCFile& part)
{
    static TDocumentEvents none;
    auto* events = dynamic_cast<TDocumentEvents*>(part.D);
    return events != nullptr ? *events : none;
}

bool IsReadOnly(TDCFile& part)
{
    return part.ReadOnly || part.Readonly();
}

}  // namespace PartRefresh
