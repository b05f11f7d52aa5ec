#include "platform/TAppContext.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {
TAppContext* CurrentContext = nullptr;
}

TAppContext::TAppContext()
    : FClock(std::make_unique<TSystemClock>()),
      FRandom(std::make_unique<TSystemRandom>()),
      FUI(std::make_unique<THeadlessInteraction>()),
      FFiles(std::make_unique<TFileOps>()),
      FShell(std::make_unique<TDesktopShell>()),
      FClipboard(std::make_unique<TNoClipboard>()),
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

size_t TAppContext::NewGlobalSlot()
{
    static std::atomic<size_t> next{0};
    return next++;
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

// Without an application object Qt cannot say where the program lives;
// the kernel's link to the running executable can.
QString TAppContext::ProgramFolder() const
{
    if (!FProgramFolder.isEmpty())
        return FProgramFolder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}
