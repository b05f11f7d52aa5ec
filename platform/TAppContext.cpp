#include "platform/TAppContext.h"

#include "platform/Errors.h"

#include <QDir>

namespace {
TAppContext* CurrentContext = nullptr;
}

TAppContext::TAppContext()
    : FClock(std::make_unique<TSystemClock>()),
      FRandom(std::make_unique<TSystemRandom>()),
      FUI(std::make_unique<THeadlessInteraction>()),
      FFiles(std::make_unique<TFileOps>()),
      FPrevious(CurrentContext)
{
    CurrentContext = this;
}

TAppContext::~TAppContext()
{
    // Reverse order of creation: later globals may refer to earlier ones.
    while (!FOrder.empty())
        FOrder.pop_back();
    FGlobals.clear();
    CurrentContext = FPrevious;
}

TAppContext& TAppContext::Current()
{
    if (!CurrentContext)
        throw EQrxError("no application context");
    return *CurrentContext;
}

bool TAppContext::Exists()
{
    return CurrentContext != nullptr;
}

QString TAppContext::TempFolder() const
{
    return FTempFolder.isEmpty() ? QDir::tempPath() : FTempFolder;
}
