/*
 * Passes requests for witness-text rebuilders to three installed functions, one for each kind of
 * sink. Each is tested on its own, so a context may offer some sinks and lack others; asking for a
 * lacking one shows a message and throws ESilentAbort.
 */
#include "document/text/entries/TVariantManager.h"

#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "resources/NotAvailable.h"

namespace {

struct TInstalledVariantMakers {
    TVariantManager::TMakers FMakers;
};

const TVariantManager::TMakers& Makers()
{
    return TAppContext::Current().Global<TInstalledVariantMakers>().FMakers;
}

// The command that asked ends here, after the one message.
[[noreturn]] void NoRebuilder()
{
    SayNotAvailable();
    throw ESilentAbort();
}

}  // namespace

std::unique_ptr<TVariantManager> TVariantManager::CreateString(TDateiBasic& D, QByteArray& Out)
{
    if (!Makers().String)
        NoRebuilder();
    return Makers().String(D, Out);
}

std::unique_ptr<TVariantManager> TVariantManager::CreateMarkup(TDateiBasic& D, TDCFile& TxtFile)
{
    if (!Makers().Markup)
        NoRebuilder();
    return Makers().Markup(D, TxtFile);
}

std::unique_ptr<TVariantManager> TVariantManager::CreateFile(TDateiBasic& D, const QString& FileName, TFileKind Kind)
{
    if (!Makers().File)
        NoRebuilder();
    return Makers().File(D, FileName, Kind);
}

TVariantManager::TMakers TVariantManager::Install(TMakers makers)
{
    TMakers& installed = TAppContext::Current().Global<TInstalledVariantMakers>().FMakers;
    // Moved out before the overwrite so that the caller can put the old set back later. All three
    // makers are replaced together, so one left empty in the new set is no longer available.
    TMakers previous = std::move(installed);
    installed = std::move(makers);
    return previous;
}
