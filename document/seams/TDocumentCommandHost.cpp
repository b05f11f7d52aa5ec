/*
 * Keeps the command host in the application context and defines the one base method that needs the
 * part's full type.
 */
#include "document/seams/TDocumentCommandHost.h"

#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "platform/TAppContext.h"

namespace {

struct TDocumentCommandHostSlot {
    std::unique_ptr<TDocumentCommandHost> Host = std::make_unique<TDocumentCommandHost>();
};

}  // namespace

// A window without a part yields a default TRect; otherwise the part's stored rectWnd is returned,
// not a measured position.
TRect TDocumentCommandHost::WindowBounds(TDChildBas& W)
{
    return W.File() != nullptr ? W.File()->rectWnd : TRect{};
}

TDocumentCommandHost& DocumentCommandHost()
{
    return *TAppContext::Current().Global<TDocumentCommandHostSlot>().Host;
}

void SetDocumentCommandHost(std::unique_ptr<TDocumentCommandHost> host)
{
    TAppContext::Current().Global<TDocumentCommandHostSlot>().Host = std::move(host);
}
