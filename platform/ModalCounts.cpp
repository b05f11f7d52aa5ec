#include "platform/ModalCounts.h"

#include "platform/TAppContext.h"

namespace {

struct TModalCounts {
    int32_t FProcDlgCount = 0;
    int32_t FModalPhases = 0;
};

// A window freed after its context (at program exit) has nothing left to
// count in; it must not throw from its destructor.
TModalCounts& Counts()
{
    static TModalCounts afterExit;
    return TAppContext::Exists() ? TAppContext::Current().Global<TModalCounts>() : afterExit;
}

}  // namespace

int32_t ProcDlgCount()
{
    return Counts().FProcDlgCount;
}

void RaiseProcDlgCount()
{
    ++Counts().FProcDlgCount;
}

void LowerProcDlgCount()
{
    --Counts().FProcDlgCount;
}

int32_t ModalPhaseCount()
{
    return Counts().FModalPhases;
}

void ModalStarted()
{
    ++Counts().FModalPhases;
}

void ModalFinished()
{
    --Counts().FModalPhases;
}
