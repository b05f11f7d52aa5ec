/*
 * Keeps one host in the application context, at first the do-nothing default; Install replaces and
 * frees it, but ignores a null host.
 */
#include "editor/preview/TPreviewHost.h"

#include "platform/TAppContext.h"

namespace {

struct TInstalledPreviewHost {
    std::unique_ptr<TPreviewHost> FHost = std::make_unique<TPreviewHost>();
};

}  // namespace

TPreviewHost& TPreviewHost::Current()
{
    return *TAppContext::Current().Global<TInstalledPreviewHost>().FHost;
}

void TPreviewHost::Install(std::unique_ptr<TPreviewHost> host)
{
    if (host)
        TAppContext::Current().Global<TInstalledPreviewHost>().FHost = std::move(host);
}
