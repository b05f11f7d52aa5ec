/*
 * Holds on to one document; Update and Sum both raise EQrxError when called.
 */
#include "document/TMssListUpdater.h"

#include "platform/Errors.h"

TMssListUpdater::TMssListUpdater(TDatei& AD) : D(AD) {}

void TMssListUpdater::Update(int32_t W1)
{
    throw EQrxError("not yet");
}

const std::vector<TBlockMs>& TMssListUpdater::Sum()
{
    throw EQrxError("not yet");
}
