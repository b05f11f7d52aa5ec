/*
 * Gives the document commands one exchangeable output object, owned by the application context.
 */
#include "document/seams/TDocumentOutput.h"

#include "platform/TAppContext.h"

namespace {

struct TDocumentOutputSlot {
    // Filled from the start, so DocumentOutput() has an object to dereference before
    // SetDocumentOutput() is called.
    std::unique_ptr<TDocumentOutput> Output = std::make_unique<TDocumentOutput>();
};

}  // namespace

TDocumentOutput& DocumentOutput()
{
    return *TAppContext::Current().Global<TDocumentOutputSlot>().Output;
}

void SetDocumentOutput(std::unique_ptr<TDocumentOutput> output)
{
    TAppContext::Current().Global<TDocumentOutputSlot>().Output = std::move(output);
}
