#include "platform/TEventPump.h"

#include "platform/TAppContext.h"

#include <QCoreApplication>

namespace {

// Held as a global of the context, so each context (and each test) has its
// own pump and a replaced one goes with its context.
struct TEventPumpSlot {
    std::unique_ptr<TEventPump> FPump = std::make_unique<TQtEventPump>();
};

}  // namespace

void TQtEventPump::ProcessEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

TEventPump& CurrentEventPump()
{
    return *TAppContext::Current().Global<TEventPumpSlot>().FPump;
}

void SetCurrentEventPump(std::unique_ptr<TEventPump> pump)
{
    TAppContext::Current().Global<TEventPumpSlot>().FPump = std::move(pump);
}
