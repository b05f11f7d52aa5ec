/*
 * Keeps the installed back-end in the application context and sends the static calls of
 * CslProcessor to it, so that callers need not know which processor runs.
 */
#include "reference/biblio/CslProcessor.h"

#include "platform/TAppContext.h"
#include "reference/biblio/TNodeCslBackend.h"

namespace {

struct TInstalledCslBackend {
    std::unique_ptr<TCslBackend> FBackend = std::make_unique<TNodeCslBackend>();
};

}  // namespace

TCslBackend& TCslBackend::Current()
{
    return *TAppContext::Current().Global<TInstalledCslBackend>().FBackend;
}

// Replacing the back-end destroys the old one, so a reference taken from Current() earlier must
// not be used afterwards.
void TCslBackend::Install(std::unique_ptr<TCslBackend> backend)
{
    TAppContext::Current().Global<TInstalledCslBackend>().FBackend =
        backend ? std::move(backend) : std::make_unique<TNodeCslBackend>();
}

std::unique_ptr<CslProcessor> CslProcessor::Create(const QJsonArray& items, const QString& style,
                                                   const QString& locale)
{
    return TCslBackend::Current().Create(items, style, locale);
}

QStringList CslProcessor::GetSupportedStyles()
{
    return TCslBackend::Current().SupportedStyles();
}
